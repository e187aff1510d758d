<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
            <translation>I agree to the</translation>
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
            <translation>Keeps the videos of the last %1 days</translation>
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
            <translation>Scan the code with your phone's payment app</translation>
        </message>
        <message>
            <source>我已完成支付</source>
            <translation>I have paid</translation>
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
        <name>CUICloudStorageWatchMain</name>
        <message>
            <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
            <translation>Your camera has been unbound</translation>
        </message>
    </context>
</TS>
