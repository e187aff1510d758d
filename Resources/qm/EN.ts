<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CCloudStorageDownloadMgr</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Camera</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Camera</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuy</name>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>You have an unfinished order: please pay it on your phone</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>The order could not be created</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>The service code is not valid, please try again</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>The state of the service code could not be read</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>The service of this code: %1, %2-day rolling cloud recording</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>Service period: %1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>Use the service code?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>The request could not be sent</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>Your payment has not arrived yet. If you have paid, please wait a moment or contact customer service.</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>Payment failed</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>Loading failed</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>This camera is no longer on your account</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>lang_keyword_cloudstoragechargeusecodenotempty</source>
        <translation>Please enter the service code</translation>
    </message>
    <message>
        <source>选择设备</source>
        <translation>Choose a camera</translation>
    </message>
    <message>
        <source>服务码：</source>
        <translation>Service code:</translation>
    </message>
    <message>
        <source>请输入18位服务码</source>
        <translation>Enter the 18-digit service code</translation>
    </message>
    <message>
        <source>服务说明：</source>
        <translation>About the service:</translation>
    </message>
    <message>
        <source>1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求</source>
        <translation>1. Cloud storage needs at least 4 Mbit/s of bandwidth per camera; please make sure your network provides it</translation>
    </message>
    <message>
        <source>2、如您暂停使用云存储，服务时间不延长</source>
        <translation>2. Pausing cloud storage does not extend the service period</translation>
    </message>
    <message>
        <source>3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务</source>
        <translation>3. Cloud storage belongs to the account: a camera bound to another account loses the service</translation>
    </message>
    <message>
        <source>查看详情&gt;</source>
        <translation>Details &gt;</translation>
    </message>
    <message>
        <source>兑换</source>
        <translation>Redeem</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUseSuccess</name>
    <message>
        <source>服务码兑换成功</source>
        <translation>Service code redeemed</translation>
    </message>
    <message>
        <source>现在体验</source>
        <translation>Watch now</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyCouponItem</name>
    <message>
        <source>lang_keyword_cloudstoragecoupondiscountdes</source>
        <translation>Buy for %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1 (%2-day rolling cloud recording)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>For this plan only</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>Any plan</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>For every plan</translation>
    </message>
    <message>
        <source>%1/%2/%3-%4/%5/%6</source>
        <translation>%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>无金额门槛</source>
        <translation>No minimum spend</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>lang_keyword_cloudstorageproductconfirmdevicename</source>
        <translation>Camera: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>Service: %1, %2-day rolling cloud recording</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>Service period: %1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>Order amount: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmhasconpon</source>
        <translation>Coupons available: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>No coupons available</translation>
    </message>
    <message>
        <source>设备名称：</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>购买服务：</source>
        <translation>Service:</translation>
    </message>
    <message>
        <source>服务时间：</source>
        <translation>Service period:</translation>
    </message>
    <message>
        <source>优惠券：</source>
        <translation>Coupons:</translation>
    </message>
    <message>
        <source>合计：</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProducts</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsservicedes</source>
        <translation>Service period of this purchase: %1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>服务码兑换通道&gt;</source>
        <translation>Redeem a service code &gt;</translation>
    </message>
    <message>
        <source>选择设备</source>
        <translation>Choose a camera</translation>
    </message>
    <message>
        <source>选择录制时间</source>
        <translation>Choose the recording length</translation>
    </message>
    <message>
        <source>滚动记录所选天数的移动视频到云端</source>
        <translation>The cloud keeps the motion videos of the chosen number of days</translation>
    </message>
    <message>
        <source>选择服务时长</source>
        <translation>Choose the service duration</translation>
    </message>
    <message>
        <source>服务说明：</source>
        <translation>About the service:</translation>
    </message>
    <message>
        <source>1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求</source>
        <translation>1. Cloud storage needs at least 4 Mbit/s of upload bandwidth per camera: please make sure your network has it</translation>
    </message>
    <message>
        <source>2、如您暂停使用云存储，服务时间不延长</source>
        <translation>2. Pausing cloud storage does not extend the service period</translation>
    </message>
    <message>
        <source>3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务</source>
        <translation>3. Cloud storage belongs to the account: a camera bound to another account loses the service</translation>
    </message>
    <message>
        <source>查看详情&gt;</source>
        <translation>Details &gt;</translation>
    </message>
    <message>
        <source>我已同意</source>
        <translation>I agree to the </translation>
    </message>
    <message>
        <source>《服务协议》</source>
        <translation>Service Agreement</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsDayItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsdayitemservicedes</source>
        <translation>Keeps %1 days of videos</translation>
    </message>
    <message>
        <source>天滚动云录制</source>
        <translation>-day rolling</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>Save %1</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyScanQRCode</name>
    <message>
        <source>lang_keyword_cloudstoragebuyscanqrcodeservicedes</source>
        <translation>%1 %2-day rolling cloud recording</translation>
    </message>
    <message>
        <source>订单支付</source>
        <translation>Pay the order</translation>
    </message>
    <message>
        <source>点击刷新二维码</source>
        <translation>Refresh the QR code</translation>
    </message>
    <message>
        <source>请打开手机支付宝扫码支付</source>
        <translation>Scan the code with your phone&apos;s payment app</translation>
    </message>
    <message>
        <source>我已完成支付</source>
        <translation>I have paid</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuySuccess</name>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>Order number: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>Order time: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>Camera: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>Service: %1, %2-day rolling cloud recording</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>Service period: %1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>Amount paid: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>saved %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>Amount paid: %1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation>Start watching</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageWatchMain</name>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>Your camera has been unbound</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameCloudStorageList</name>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelisttip</source>
        <translation>Buy cloud storage</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>Read the service terms &gt;</translation>
    </message>
</context>
<context>
    <name>CUnusedFoldersNotice</name>
    <message>
        <source>%1 %2</source>
        <comment>one sentence of the box after another</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>1 month</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>3 months</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth</source>
        <translation>6 months</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth</source>
        <translation>%1 months</translation>
    </message>
</context>
</TS>
