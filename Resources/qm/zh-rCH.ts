<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CCameraShowCloudStorageControl</name>
    <message>
        <source>%1 hrs %2 mins %3 secs video has been selected</source>
        <translation>已选择%1小时%2分%3秒的视频</translation>
    </message>
    <message>
        <source>Please reset your delete window in 1 hour</source>
        <translation>请将删除时间段重设为1小时以内</translation>
    </message>
    <message>
        <source>The most recent 1 hour of footage cannot be deleted</source>
        <translation>最近1小时的视频不能删除</translation>
    </message>
    <message>
        <source>The time period you selected contains no videos
Please reselect and try again</source>
        <translation>您选择的时间段内没有视频
请重新选择后再试</translation>
    </message>
    <message>
        <source>Are you sure you wish to
delete the selected videos?</source>
        <translation>确定要删除
所选的视频吗？</translation>
    </message>
    <message>
        <source>Please reset your download window in 1 hour</source>
        <translation>请将下载时间段重设为1小时以内</translation>
    </message>
    <message>
        <source>Time line</source>
        <translation>时间轴</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupItem</name>
    <message>
        <source>Connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>无法连接</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>不支持</translation>
    </message>
    <message>
        <source>off</source>
        <translation>已关闭</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>正在建立安全通道...</translation>
    </message>
    <message>
        <source>live</source>
        <translation>直播</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupItemBottomPanel</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Please use the keyboard to control</source>
        <translation>请使用键盘方向键控制</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupTopHelp</name>
    <message>
        <source>Show the top bar</source>
        <translation>显示顶栏</translation>
    </message>
    <message>
        <source>Hide the top bar</source>
        <translation>隐藏顶栏</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicCloudStorage</name>
    <message>
        <source>%1 days left on Nimbo Cloud</source>
        <translation>Nimbo 云存储还剩 %1 天</translation>
    </message>
    <message>
        <source>%1/%2 No videos uploaded</source>
        <translation>%1/%2 没有上传的视频</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 已保存 %3 小时 %4 分钟的视频</translation>
    </message>
    <message>
        <source>Current service has expired.Renew immediately</source>
        <translation>当前服务已过期，请立即续费</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>已过期</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>未购买</translation>
    </message>
    <message>
        <source>Media libraries missing</source>
        <translation>缺少媒体库</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicGroupItem</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>声音开启失败</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>获取授权失败，
如果您已升级到最新固件版本，
请将摄像机关闭后重新启动。</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>未获得授权，请升级到最新固件版本，
如果您已安装最新版本，
请将摄像机关闭后重新启动。</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>移动追踪中</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>自动巡航中</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicOne</name>
    <message>
        <source> Seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>声音开启失败</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>获取授权失败，
如果您已升级到最新固件版本，
请将摄像机关闭后重新启动。</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>未获得授权，请升级到最新固件版本，
如果您已安装最新版本，
请将摄像机关闭后重新启动。</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>MicroSD 卡</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>移动追踪中</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>自动巡航中</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>No MicroSD Card</source>
        <translation>无 MicroSD 卡</translation>
    </message>
    <message>
        <source>No card detected</source>
        <translation>未检测到存储卡</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 已保存 %3 小时 %4 分钟的视频</translation>
    </message>
    <message>
        <source>%1/%2 No video in the MicroSD card</source>
        <translation>%1/%2 MicroSD 卡中没有视频</translation>
    </message>
</context>
<context>
    <name>CCameraShowOne</name>
    <message>
        <source>Cloud Videos</source>
        <translation>云视频</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>MicroSD 卡</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>返回直播</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>关闭直播窗口</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>画质</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>无法连接</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>不支持</translation>
    </message>
    <message>
        <source>off</source>
        <translation>已关闭</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>正在建立安全通道...</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>标清</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>live</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>倍速</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>不再提醒</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>拍照失败</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>您的照片已保存到</translation>
    </message>
    <message>
        <source>Video recording failed</source>
        <translation>录像失败</translation>
    </message>
    <message>
        <source>Your video has been saved to</source>
        <translation>您的视频已保存到</translation>
    </message>
    <message>
        <source>The video reaches 30 minute maximum record time and has been saved to</source>
        <translation>视频已达到30分钟的最长录制时间，已保存到</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>录像已取消</translation>
    </message>
    <message>
        <source>You are recording a video. If you navigate away from this page, you will stop recording and the video will be saved. Do you want to leave this page?</source>
        <translation>您正在录像。离开此页面将停止录像并保存视频。是否离开此页面？</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>离开</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>播放速度</translation>
    </message>
</context>
<context>
    <name>CCameraShowSDCardControl</name>
    <message>
        <source>Time line</source>
        <translation>时间轴</translation>
    </message>
</context>
<context>
    <name>CCloudStorageBuyScrollLeftRight</name>
    <message>
        <source>CCloudStorageBuyScrollLeftRight</source>
        <translation>CCloudStorageBuyScrollLeftRight</translation>
    </message>
    <message>
        <source>%1: previous</source>
        <translation>%1：上一个</translation>
    </message>
    <message>
        <source>%1: next</source>
        <translation>%1：下一个</translation>
    </message>
</context>
<context>
    <name>CCloudStorageDownloadMgr</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>摄像机</translation>
    </message>
</context>
<context>
    <name>CCloudStorageWatchFailWidget</name>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>网络请求失败(%1)</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>重新选择日期</translation>
    </message>
    <message>
        <source>or</source>
        <translation>或</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>返回直播视频</translation>
    </message>
</context>
<context>
    <name>CDlgCloudStorageWatchLeadBuy</name>
    <message>
        <source>Renew</source>
        <translation>续费</translation>
    </message>
    <message>
        <source>Cloud plan renewal</source>
        <translation>云存储续费</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Waiting for download</source>
        <translation>等待下载</translation>
    </message>
    <message>
        <source>Download in progress</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>Download complete</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Retry the download of %1</source>
        <translation>重新下载 %1</translation>
    </message>
    <message>
        <source>Open the folder of %1</source>
        <translation>打开 %1 所在文件夹</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>取消下载 %1</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowDevice</name>
    <message>
        <source>Edit group</source>
        <translation>编辑分组</translation>
    </message>
    <message>
        <source>Cancel group</source>
        <translation>取消分组</translation>
    </message>
    <message>
        <source>CListWidgetItemShowDevice</source>
        <translation>CListWidgetItemShowDevice</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>More for %1</source>
        <translation>%1 的更多操作</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowDeviceGroup</name>
    <message>
        <source>CListWidgetItemShowDeviceGroup</source>
        <translation>CListWidgetItemShowDeviceGroup</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>移除 %1</translation>
    </message>
</context>
<context>
    <name>CLogicUpdate</name>
    <message>
        <source>Download failed, please try again</source>
        <translation>下载失败，请重试</translation>
    </message>
    <message>
        <source>The file was damaged and deleted</source>
        <translation>文件已损坏并已删除</translation>
    </message>
    <message>
        <source>The update cannot be saved on this computer.</source>
        <translation>无法在此电脑上保存更新文件。</translation>
    </message>
</context>
<context>
    <name>CMenuSelectCloudStoragePlaySpeed</name>
    <message>
        <source>32X</source>
        <translation>32倍速</translation>
    </message>
    <message>
        <source>16X</source>
        <translation>16倍速</translation>
    </message>
    <message>
        <source>8X</source>
        <translation>8倍速</translation>
    </message>
    <message>
        <source>4X</source>
        <translation>4倍速</translation>
    </message>
    <message>
        <source>1X</source>
        <translation>1倍速</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>播放速度</translation>
    </message>
</context>
<context>
    <name>CMenuSelectSDCardPlaySpeed</name>
    <message>
        <source>8X</source>
        <translation>8倍速</translation>
    </message>
    <message>
        <source>4X</source>
        <translation>4倍速</translation>
    </message>
    <message>
        <source>1X</source>
        <translation>1倍速</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>播放速度</translation>
    </message>
</context>
<context>
    <name>CMenuSelectVideoResolution</name>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>标清</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>画质</translation>
    </message>
</context>
<context>
    <name>CPBaseCameraStateMgr</name>
    <message>
        <source>This is as far as I can go!</source>
        <translation>已经转到尽头了！</translation>
    </message>
    <message>
        <source>Video quality will be lowered because the network is busy</source>
        <translation>网络繁忙，视频画质将会降低</translation>
    </message>
</context>
<context>
    <name>CPlaybackButtonWords</name>
    <message>
        <source>Rewind</source>
        <translation>快退</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>快进</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
</context>
<context>
    <name>CQZCommonShowDlg</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CQZLoginOAuth</name>
    <message>
        <source>Try again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Login with RW account</source>
        <translation>使用 RW 账号登录</translation>
    </message>
    <message>
        <source>Login with Facebook account</source>
        <translation>使用 Facebook 账号登录</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>Unable to load, please try again</source>
        <translation>无法加载，请重试</translation>
    </message>
</context>
<context>
    <name>CUIADMainTitle</name>
    <message>
        <source>Advertisement</source>
        <translation>广告</translation>
    </message>
</context>
<context>
    <name>CUIADPopupBase</name>
    <message>
        <source>Advertisement</source>
        <translation>广告</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUIAlertMsgListFilterSet</name>
    <message>
        <source>All Cameras</source>
        <translation>全部摄像机</translation>
    </message>
    <message>
        <source>All Activities</source>
        <translation>全部动态</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>筛选动态</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>动态</translation>
    </message>
</context>
<context>
    <name>CUIBindDeviceMain</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please wait 20 seconds&lt;br/&gt;until you hear&amp;quot; Waiting to connect&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;请等待 20 秒&lt;br/&gt;直到听到“等待连接”。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you did not hear anything, tap here</source>
        <translation>如果没有听到任何声音，请点这里</translation>
    </message>
    <message>
        <source>I heard &quot;Waiting to connect&quot;</source>
        <translation>我听到了“等待连接”</translation>
    </message>
    <message>
        <source>Please enter Wifi name</source>
        <translation>请输入 Wi-Fi 名称</translation>
    </message>
    <message>
        <source>Note: Please make sure your device supports 5G Wi-Fi.</source>
        <translation>注意：请确认您的设备支持 5G Wi-Fi。</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Tips: Place camera close to the router.</source>
        <translation>提示：请将摄像机靠近路由器。</translation>
    </message>
    <message>
        <source>Minimum network requirement</source>
        <translation>最低网络要求</translation>
    </message>
    <message>
        <source>Please choose Wi-Fi</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Reset the camera</source>
        <translation>重置摄像机</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few seconds.</source>
        <translation>用针按住复位键&lt;br/&gt;几秒钟。</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few second.</source>
        <translation>用针按住复位键&lt;br/&gt;几秒钟。</translation>
    </message>
    <message>
        <source>Reset is successful</source>
        <translation>重置成功</translation>
    </message>
    <message>
        <source>QR code faces camera directly</source>
        <translation>请将二维码正对摄像机</translation>
    </message>
    <message>
        <source>Invalid QR Code</source>
        <translation>二维码已失效</translation>
    </message>
    <message>
        <source>Press to refresh</source>
        <translation>点击刷新</translation>
    </message>
    <message>
        <source>If you hear &quot;QR Code scan is successful&quot;, please press next</source>
        <translation>听到“二维码扫描成功”后，请点下一步</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Retrieving Pairing Status</source>
        <translation>正在获取配对状态</translation>
    </message>
    <message>
        <source>Pairing process takes about 1-2 minutes Please wait...</source>
        <translation>配对大约需要 1-2 分钟，请稍候...</translation>
    </message>
    <message>
        <source>I heard &quot;Wi-Fi password error&quot;</source>
        <translation>我听到了“Wi-Fi 密码错误”</translation>
    </message>
    <message>
        <source>I heard &quot;Invaid QR code&quot;?</source>
        <translation>我听到了“二维码无效”？</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>恭喜！</translation>
    </message>
    <message>
        <source>Camera name</source>
        <translation>摄像机名称</translation>
    </message>
    <message>
        <source>Living room</source>
        <translation>客厅</translation>
    </message>
    <message>
        <source>Bedroom</source>
        <translation>卧室</translation>
    </message>
    <message>
        <source>Kitchen</source>
        <translation>厨房</translation>
    </message>
    <message>
        <source>Garden</source>
        <translation>花园</translation>
    </message>
    <message>
        <source>Front door</source>
        <translation>前门</translation>
    </message>
    <message>
        <source>Patio</source>
        <translation>露台</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公室</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>储藏室</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Fail to load
Please reset the camera</source>
        <translation>加载失败
请重置摄像机</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Make sure connecting to non-5G WiFi bands, 
 and also providing valid WiFi password</source>
        <translation>请确认连接的是非 5G 频段的 Wi-Fi，
并且 Wi-Fi 密码正确</translation>
    </message>
    <message>
        <source>Make sure providing valid WiFi password</source>
        <translation>请确认 Wi-Fi 密码正确</translation>
    </message>
    <message>
        <source>Type your password again.</source>
        <translation>重新输入密码。</translation>
    </message>
    <message>
        <source>Weak WiFi signal, please move device or cell phone 
 closer to WiFi router, or try rebooting WiFi router</source>
        <translation>Wi-Fi 信号弱，请将设备或手机
靠近 Wi-Fi 路由器，或重启路由器</translation>
    </message>
    <message>
        <source>Disable MAC address filtering or blacklist 
 disable AP isolation 
 disable invisible SSID</source>
        <translation>关闭 MAC 地址过滤或黑名单
关闭 AP 隔离
关闭隐藏 SSID</translation>
    </message>
    <message>
        <source>A camera that has not been used for a while may need a firmware upgrade by hand:
%1</source>
        <translation>长时间未使用的摄像机可能需要手动升级固件：
%1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>QR code for the camera</source>
        <translation>供摄像机扫描的二维码</translation>
    </message>
</context>
<context>
    <name>CUIButtonSelectValidDate</name>
    <message>
        <source>Activity alerts will only be saved for 7 days</source>
        <translation>告警动态仅保存 7 天</translation>
    </message>
    <message>
        <source>The date you selected is not in the storage time range</source>
        <translation>所选日期不在存储时间范围内</translation>
    </message>
    <message>
        <source>MMMM d, yyyy</source>
        <extracomment>The date a screen reader reads for a day of the calendar, as QDate::toString formats it.</extracomment>
        <translation>yyyy年M月d日</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDate</name>
    <message>
        <source>Sun</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>一</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>二</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>三</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>四</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>五</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>六</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>上个月</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>下个月</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDateCloudStorage</name>
    <message>
        <source>Currently no subscriptions</source>
        <translation>当前没有订阅</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>订阅中</translation>
    </message>
    <message>
        <source>Payment date:%1</source>
        <translation>扣费日期：%1</translation>
    </message>
    <message>
        <source>Service valid: %1 - %2</source>
        <translation>服务有效期：%1 - %2</translation>
    </message>
    <message>
        <source>Nimbo Cloud Service subscription has expired</source>
        <translation>Nimbo 云存储服务订阅已过期</translation>
    </message>
    <message>
        <source>%1 days left on your service subscription</source>
        <translation>您的服务订阅还剩 %1 天</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDatePopup</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Select date</source>
        <translation>选择日期</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDateSDCard</name>
    <message>
        <source>Select microSD card playback date</source>
        <translation>选择 MicroSD 卡回放日期</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreate</name>
    <message>
        <source>Pick your cameras to view:</source>
        <translation>选择要观看的摄像机：</translation>
    </message>
    <message>
        <source>Enter the group name</source>
        <translation>输入分组名称</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>View up to %1 cameras simultaneously</source>
        <translation>最多同时观看 %1 个摄像机</translation>
    </message>
    <message>
        <source>Please enter group name</source>
        <translation>请输入分组名称</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>实时画面分组</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreateSelectType</name>
    <message>
        <source>Choose your viewing preference</source>
        <translation>选择观看方式</translation>
    </message>
    <message>
        <source>4-Camera Feed</source>
        <translation>4 画面</translation>
    </message>
    <message>
        <source>9-Camera Feed</source>
        <translation>9 画面</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUICameraPTZDirection</name>
    <message>
        <source>Navigation Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Turn up</source>
        <translation>向上转动</translation>
    </message>
    <message>
        <source>Turn down</source>
        <translation>向下转动</translation>
    </message>
    <message>
        <source>Turn left</source>
        <translation>向左转动</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>向右转动</translation>
    </message>
</context>
<context>
    <name>CUICameraShowCloudStorageSelectTimeTip</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>时间范围</translation>
    </message>
</context>
<context>
    <name>CUICameraShowLocalRecordTip</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The video has recorded %1:%2:%3</source>
        <translation>已录制 %1:%2:%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在录像</translation>
    </message>
</context>
<context>
    <name>CUICameraShowMainWidget</name>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>关闭直播窗口</translation>
    </message>
    <message>
        <source> Seconds</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>CUICameraShowNotifyPauseVideo</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Remain on</source>
        <translation>继续观看</translation>
    </message>
    <message>
        <source>You have been inactive for 30 minutes. Do you wish to continue?(%1)</source>
        <translation>您已 30 分钟没有操作，是否继续观看？(%1)</translation>
    </message>
    <message>
        <source>Inactivity notice</source>
        <translation>长时间未操作提示</translation>
    </message>
</context>
<context>
    <name>CUICameraVideoShowCommonTip</name>
    <message>
        <source>Can&apos;t move any more</source>
        <translation>已经转到尽头了</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuy</name>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>有未完成订单，请在手机上支付</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>生成订单失败</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>服务码无效，请重试</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>获取服务码状态失败</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>您兑换的服务为：%1 %2天滚动云录制</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>服务时间：%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>确定使用服务码？</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>发送请求失败</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>尚未收到您的支付信息，如已完成支
付，请稍作等待，或联系客服</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>支付失败</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>加载失败</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>您的设备已解绑</translation>
    </message>
    <message>
        <source>CUICloudStorageBuy</source>
        <translation>购买云存储</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>商店</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>lang_keyword_cloudstoragechargeusecodenotempty</source>
        <translation>服务码不能为空</translation>
    </message>
    <message>
        <source>CUICloudStorageBuyChargeUse</source>
        <translation>服务码兑换</translation>
    </message>
    <message>
        <source>选择设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务码：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入18位服务码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务说明：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2、如您暂停使用云存储，服务时间不延长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看详情&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>兑换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUseSuccess</name>
    <message>
        <source>服务码兑换成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>现在体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyCouponItem</name>
    <message>
        <source>lang_keyword_cloudstoragecoupondiscountdes</source>
        <translation>%1购</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1(%2天滚动云录制)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>适用于购买相同套餐</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>全部套餐通用</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>适用于所有套餐</translation>
    </message>
    <message>
        <source>%1/%2/%3-%4/%5/%6</source>
        <translation>%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>无金额门槛</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyMain</name>
    <message>
        <source>CUICloudStorageBuyMain</source>
        <translation>购买云存储</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>lang_keyword_cloudstorageproductconfirmdevicename</source>
        <translation>设备名称：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>购买服务：%1%2天滚动云录制</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>服务时间：%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>支付金额：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>已优惠：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmhasconpon</source>
        <translation>%1张可用优惠券</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>0张可用优惠券</translation>
    </message>
    <message>
        <source>CUICloudStorageBuyProductConfirm</source>
        <translation>确认订单</translation>
    </message>
    <message>
        <source>优惠券：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合计：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备名称：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>购买服务：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProducts</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsservicedes</source>
        <translation>当前购买服务起止时间:%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>CUICloudStorageBuyProducts</source>
        <translation>购买云存储</translation>
    </message>
    <message>
        <source>服务码兑换通道&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择录制时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滚动记录所选天数的移动视频到云端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择服务时长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务说明：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2、如您暂停使用云存储，服务时间不延长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看详情&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我已同意</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>《服务协议》</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一步</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsBanner</name>
    <message>
        <source>Picture %1</source>
        <translation>图片 %1</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsDayItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsdayitemservicedes</source>
        <translation>循环滚动记录最近%1天视频</translation>
    </message>
    <message>
        <source>天滚动云录制</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>立省%1</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyScanQRCode</name>
    <message>
        <source>lang_keyword_cloudstoragebuyscanqrcodeservicedes</source>
        <translation>%1%2天滚动云录制</translation>
    </message>
    <message>
        <source>订单支付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点击刷新二维码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请打开手机支付宝扫码支付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我已完成支付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>QR code of the payment</source>
        <translation>支付二维码</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuySuccess</name>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>订单编号：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>下单时间：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>设备名称：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>购买服务：%1%2天滚动云录制</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>服务时间：%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>支付金额：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>已优惠：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>支付金额：%1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
    </message>
    <message>
        <source>CUICloudStorageBuySuccess</source>
        <translation>购买成功</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageDownload</name>
    <message>
        <source>No video waiting to be downloaded</source>
        <translation>目前没有等待下载的视频文件</translation>
    </message>
    <message>
        <source>Empty download records</source>
        <translation>清空下载记录</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下载列表</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageImageShow</name>
    <message>
        <source>Cloud Image</source>
        <translation>云图片</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>load fail</source>
        <translation>加载失败</translation>
    </message>
    <message>
        <source>Evening</source>
        <translation>晚上</translation>
    </message>
    <message>
        <source>Afternoon</source>
        <translation>下午</translation>
    </message>
    <message>
        <source>Morning</source>
        <translation>上午</translation>
    </message>
    <message>
        <source>Early morning</source>
        <translation>凌晨</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>前一天</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>后一天</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageSelectTime</name>
    <message>
        <source>Range to download</source>
        <translation>下载范围</translation>
    </message>
    <message>
        <source>Range to delete</source>
        <translation>删除范围</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageSelectTimeShow</name>
    <message>
        <source>Start of the range %1</source>
        <translation>范围开始 %1</translation>
    </message>
    <message>
        <source>End of the range %1</source>
        <translation>范围结束 %1</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageWatchMain</name>
    <message>
        <source>Thumbnail</source>
        <translation>缩略图</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>返回直播</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>倍速</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>不支持</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>未购买</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>已过期</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>无法连接</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Videos download in progress...</source>
        <translation>视频加载中...</translation>
    </message>
    <message>
        <source>Secured download in progress...</source>
        <translation>正在安全加载...</translation>
    </message>
    <message>
        <source>Your firmware does not support cloud storage, </source>
        <translation>您的固件不支持云存储，</translation>
    </message>
    <message>
        <source>Please update your firmware.</source>
        <translation>请升级固件。</translation>
    </message>
    <message>
        <source>How to update？</source>
        <translation>如何升级？</translation>
    </message>
    <message>
        <source>You are currently not subscribed.</source>
        <translation>您当前未订阅云存储。</translation>
    </message>
    <message>
        <source>Click here to subscribe.</source>
        <translation>点击这里订阅。</translation>
    </message>
    <message>
        <source>Nimbo Cloud is not currently activated on this camera
Subscribe for  Orbo Cloud now!</source>
        <translation>此摄像机尚未开通 Nimbo 云存储
立即订阅 Orbo 云存储！</translation>
    </message>
    <message>
        <source>Current service has expired.</source>
        <translation>当前服务已过期。</translation>
    </message>
    <message>
        <source>Renew immediately</source>
        <translation>立即续费</translation>
    </message>
    <message>
        <source>Current service has expired</source>
        <translation>当前服务已过期</translation>
    </message>
    <message>
        <source>Fail to play</source>
        <translation>播放失败</translation>
    </message>
    <message>
        <source>No videos uploaded to Nimbo Cloud today</source>
        <translation>今天没有上传到 Nimbo 云的视频</translation>
    </message>
    <message>
        <source>No more videos from today</source>
        <translation>今天没有更多视频了</translation>
    </message>
    <message>
        <source>Please choose this camera from the Nimbo Home App in your phone, </source>
        <translation>请在手机上的 Nimbo Home App 中选择此摄像机，</translation>
    </message>
    <message>
        <source>and click</source>
        <translation>并点击</translation>
    </message>
    <message>
        <source>settings-Camera Settings-Firmware Version</source>
        <translation>设置-摄像机设置-固件版本</translation>
    </message>
    <message>
        <source>to update the firmware.</source>
        <translation>来升级固件。</translation>
    </message>
    <message>
        <source>How to update?</source>
        <translation>如何升级？</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>您的设备已解绑</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>拍照失败</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>您的照片已保存到</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>不再提醒</translation>
    </message>
    <message>
        <source>Play the video at the select time</source>
        <translation>播放所选时间的视频</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>播放速度</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfo</name>
    <message>
        <source>Camera Settings</source>
        <translation>摄像机信息</translation>
    </message>
    <message>
        <source>Camera Name:</source>
        <translation>摄像机名称：</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID：</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>分组名称：</translation>
    </message>
    <message>
        <source>Camera Information:</source>
        <translation>摄像机信息：</translation>
    </message>
    <message>
        <source>There are no active cameras
selected
Please select a camera to view
in the list</source>
        <translation>当前没有
选中的摄像机
请在列表中
选择要查看的摄像机</translation>
    </message>
    <message>
        <source>Live Feeds:%1</source>
        <translation>实时画面：%1</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfoCameraGroupItem</name>
    <message>
        <source>Camera Name:</source>
        <translation>摄像机名称：</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID：</translation>
    </message>
</context>
<context>
    <name>CUIFeedBack</name>
    <message>
        <source>Contact info required!</source>
        <translation>请填写联系方式！</translation>
    </message>
    <message>
        <source>Send system log</source>
        <translation>发送系统日志</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions</source>
        <translation>感谢您的反馈。我们一直在改进产品，非常感谢您的建议</translation>
    </message>
    <message>
        <source>Please enter your questions or suggestions</source>
        <translation>请输入您的问题或建议</translation>
    </message>
    <message>
        <source>Submit successful, thank you!</source>
        <translation>提交成功，谢谢！</translation>
    </message>
    <message>
        <source>Unable to submit</source>
        <translation>提交失败</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUILoginQRCode</name>
    <message>
        <source>Generate QR Code</source>
        <translation>正在生成二维码</translation>
    </message>
    <message>
        <source>Unable to load
Please press &quot;Refresh&quot;</source>
        <translation>无法加载
请点击“刷新”</translation>
    </message>
    <message>
        <source>Current QR Code
has expired
Please press &quot;Refresh&quot;</source>
        <translation>当前二维码
已过期
请点击“刷新”</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameAlertMsgList</name>
    <message>
        <source>All Activities</source>
        <translation>全部动态</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>筛选动态</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>无法下载</translation>
    </message>
    <message>
        <source>No Alerts Today</source>
        <translation>今天没有告警</translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>此账号下没有
已配对的摄像机
请先在手机应用中
配对 Nimbo Home 摄像机</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>告警</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameCloudStorageList</name>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelisttip</source>
        <translation>购买云存储</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>阅读服务说明 &gt;</translation>
    </message>
    <message>
        <source>我的云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取云存储列表失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有开通云存储的设备</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIPinCodeInputWidget</name>
    <message>
        <source>Require PIN to access camera,enter your PIN</source>
        <translation>需要 PIN 码才能访问摄像机，请输入 PIN 码</translation>
    </message>
    <message>
        <source>Incorrect PIN. %1 attempted, %2 remaining.</source>
        <translation>PIN 码错误。已尝试 %1 次，还剩 %2 次。</translation>
    </message>
    <message>
        <source>You have entered an incorrect PIN code 5 times
Please try again in %1 minutes or reset the camera</source>
        <translation>您已连续 5 次输入错误的 PIN 码
请 %1 分钟后重试或重置摄像机</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN码</translation>
    </message>
</context>
<context>
    <name>CUIQZClientCommonSet</name>
    <message>
        <source>Select photo/video path of live video streaming:</source>
        <translation>选择实时视频的照片/视频保存路径：</translation>
    </message>
    <message>
        <source>Select the activity alerts path:</source>
        <translation>选择报警消息的保存路径：</translation>
    </message>
    <message>
        <source>Select the Cloud Videos path:</source>
        <translation>选择云视频的保存路径：</translation>
    </message>
    <message>
        <source>Select the Microphone Name:</source>
        <translation>选择麦克风：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>The client cannot save files into this folder. Please choose another one.</source>
        <translation>无法在此文件夹中保存文件，请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Choose the folder of live video photos and recordings</source>
        <translation>选择实时视频照片和录像的文件夹</translation>
    </message>
    <message>
        <source>Choose the folder of activity alert videos</source>
        <translation>选择活动提醒视频的文件夹</translation>
    </message>
    <message>
        <source>Choose the folder of cloud videos</source>
        <translation>选择云视频的文件夹</translation>
    </message>
</context>
<context>
    <name>CUIQZForgotPassword</name>
    <message>
        <source>Reset password</source>
        <translation>重置密码</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Email Security code</source>
        <translation>邮箱安全码</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Reset password successfully
 Please login again</source>
        <translation>密码重置成功
请重新登录</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Enter Email Security code</source>
        <translation>请输入邮箱安全码</translation>
    </message>
    <message>
        <source>Enter New password</source>
        <translation>请输入新密码</translation>
    </message>
    <message>
        <source>Security code has been sent to your email
%1 
Please verify the code within 10 minutes</source>
        <translation>安全码已发送至您的邮箱
%1 
请在 10 分钟内完成验证</translation>
    </message>
    <message>
        <source>Reset Password Send Email Fail</source>
        <translation>重置密码邮件发送失败</translation>
    </message>
    <message>
        <source>Reset Password Fail</source>
        <translation>重置密码失败</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>请输入邮箱</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>验证码（点击图片刷新）</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>密码格式：长度为 8 - 16 个字符，至少包含
以下四类字符中的三类：数字、
大写字母、小写字母、符号</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>账号格式错误</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>密码格式错误（长度为 8-16 位）</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>密码格式错误</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>两次输入的密码不一致</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>验证码</translation>
    </message>
    <message>
        <source>Verification code picture, press for a new one</source>
        <translation>验证码图片，按下换一张</translation>
    </message>
    <message>
        <source>Email security code</source>
        <translation>邮箱安全码</translation>
    </message>
    <message>
        <source>Show new password</source>
        <translation>显示新密码</translation>
    </message>
    <message>
        <source>Show confirmed password</source>
        <translation>显示确认密码</translation>
    </message>
</context>
<context>
    <name>CUIQZLogin</name>
    <message>
        <source>Change Language</source>
        <translation>切换语言</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>记住账号</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>或使用以下方式登录</translation>
    </message>
    <message>
        <source>RW</source>
        <translation>RW</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>正在登录</translation>
    </message>
    <message>
        <source>Cancel login</source>
        <translation>取消登录</translation>
    </message>
    <message>
        <source>Please scan QR Code with your phone</source>
        <translation>请用手机扫描二维码</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Log in to Orbo Home app on your phone</source>
        <translation>在手机上登录 Orbo Home 应用</translation>
    </message>
    <message>
        <source>click&quot;</source>
        <translation>点击“</translation>
    </message>
    <message>
        <source>&quot;to scan QR code Log in on your PC</source>
        <translation>”扫描二维码，在电脑上登录</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>切换地区</translation>
    </message>
    <message>
        <source>Keep me logged in for next 7 days</source>
        <translation>7 天内保持登录</translation>
    </message>
    <message>
        <source>Log in to Nimbo Home app on your phone</source>
        <translation>在手机上登录 Nimbo Home 应用</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>请填写用户名</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>请填写密码</translation>
    </message>
    <message>
        <source>Log in with QR code</source>
        <translation>扫码登录</translation>
    </message>
    <message>
        <source>Log in with account</source>
        <translation>账号登录</translation>
    </message>
</context>
<context>
    <name>CUIQZMainFrame</name>
    <message>
        <source>Cameras</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>云存储</source>
        <translation>云存储</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>商店</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>CUIQZMainFrame</source>
        <translation>CUIQZMainFrame</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下载列表</translation>
    </message>
</context>
<context>
    <name>CUIQZRegister</name>
    <message>
        <source>Sign up for Nimbo</source>
        <translation>注册 Nimbo 账号</translation>
    </message>
    <message>
        <source>Enter username</source>
        <translation>请输入用户名</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>I have read and agree to the </source>
        <translation>我已阅读并同意</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>《使用条款》</translation>
    </message>
    <message>
        <source>An activation link has been sent to 
your email address.</source>
        <translation>激活链接已发送至
您的邮箱。</translation>
    </message>
    <message>
        <source>No activation link?</source>
        <translation>没有收到激活链接？</translation>
    </message>
    <message>
        <source>Resend email</source>
        <translation>重新发送邮件</translation>
    </message>
    <message>
        <source>Why didn&apos;t I receive verification email?</source>
        <translation>为什么收不到验证邮件？</translation>
    </message>
    <message>
        <source>Username can not more than 40</source>
        <translation>用户名不能超过 40 个字符</translation>
    </message>
    <message>
        <source>Confirm your registration within 30 minutes
using the activation link sent to your email
%1</source>
        <translation>请在 30 分钟内通过发送到
以下邮箱的激活链接完成注册
%1</translation>
    </message>
    <message>
        <source>Sign up Fail</source>
        <translation>注册失败</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>请输入邮箱</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>验证码（点击图片刷新）</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>密码格式：长度为 8 - 16 个字符，至少包含
以下四类字符中的三类：数字、
大写字母、小写字母、符号</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>账号格式错误</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>密码格式错误（长度为 8-16 位）</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>密码格式错误</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>两次输入的密码不一致</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Show confirmed password</source>
        <translation>显示确认密码</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>验证码</translation>
    </message>
    <message>
        <source>Verification code picture, press for a new one</source>
        <translation>验证码图片，按下换一张</translation>
    </message>
</context>
<context>
    <name>CUISelectLocation</name>
    <message>
        <source>Select your current country</source>
        <translation>选择您所在的国家或地区</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>选择语言</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUISetDeviceList</name>
    <message>
        <source>All Cameras</source>
        <translation>全部摄像机</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Tap here to add a camera</source>
        <translation>点击此处添加摄像机</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>实时画面分组</translation>
    </message>
    <message>
        <source>Failed to
get Cameras List </source>
        <translation>无法
获取摄像机列表 </translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>此账号下
还没有摄像机
请先在手机应用中
添加 Nimbo Home 摄像机</translation>
    </message>
    <message>
        <source>You can create up to %1 camera groups ,
 you have created the maximum number of groups allowed</source>
        <translation>最多可创建 %1 个摄像机分组，
您已达到分组数量上限</translation>
    </message>
    <message>
        <source>CUISetDeviceList</source>
        <translation>CUISetDeviceList</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>摄像机</translation>
    </message>
</context>
<context>
    <name>CUIUpdateAffirm</name>
    <message>
        <source>Nimbo Home Camera</source>
        <translation>Nimbo Home Camera</translation>
    </message>
    <message>
        <source>New Versional Available</source>
        <translation>有新版本可用</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>稍后提醒</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>更新说明</translation>
    </message>
</context>
<context>
    <name>CUIUpdateDownload</name>
    <message>
        <source>Nimbo Home Camera</source>
        <translation>Nimbo Home Camera</translation>
    </message>
    <message>
        <source>Downloading to the latest version</source>
        <translation>正在下载最新版本</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>The installer could not be opened</source>
        <translation>无法打开安装程序</translation>
    </message>
    <message>
        <source>It was saved as:</source>
        <translation>已保存为：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUIUserInfoShow</name>
    <message>
        <source>Log out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source> Camera(s)</source>
        <translation> 台摄像机</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowAlertMsg</name>
    <message>
        <source>Close alarm video</source>
        <translation>关闭报警视频</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>动态</translation>
    </message>
    <message>
        <source>This activities has no video</source>
        <translation>该动态没有视频</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>无法下载</translation>
    </message>
    <message>
        <source>Unable to play this video</source>
        <translation>无法播放该视频</translation>
    </message>
    <message>
        <source>The link has expired, please retry after refreshing</source>
        <translation>链接已过期，请刷新后重试</translation>
    </message>
    <message>
        <source>There&apos;s no more</source>
        <translation>没有更多了</translation>
    </message>
    <message>
        <source>Once the alarming files are cancelled from the cloud
you will not be able to preview them anymore.</source>
        <translation>报警文件从云端删除后
将无法再预览。</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Video progress</source>
        <translation>视频进度</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowMainWidget</name>
    <message>
        <source>Welcome to Nimbo Home PC Version! More features are coming soon...</source>
        <translation>欢迎使用 Nimbo Home 电脑版！更多功能即将推出...</translation>
    </message>
</context>
<context>
    <name>CUnusedFoldersNotice</name>
    <message>
        <source>The folder %1 cannot be reached (is its disk mounted?).</source>
        <translation>无法访问文件夹 %1（它所在的磁盘是否已挂载？）。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened (is its disk or network share there, and open to you?).</source>
        <translation>无法打开文件夹 %1（它所在的磁盘或网络共享是否可用，您是否有权访问？）。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: %2 is not a folder.</source>
        <translation>无法使用文件夹 %1：%2 不是文件夹。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: %2 belongs to another user.</source>
        <translation>无法使用文件夹 %1：%2 属于其他用户。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: it leads to %2, a folder that other users may change.</source>
        <translation>无法使用文件夹 %1：它指向 %2，这是其他用户也可以更改的文件夹。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: it leads to %2, a folder of the system.</source>
        <translation>无法使用文件夹 %1：它指向系统文件夹 %2。</translation>
    </message>
    <message>
        <source>There is no home folder to keep the client&apos;s files in (HOME is &quot;/&quot; or not set). Set HOME to your home folder, or XDG_DATA_HOME and XDG_CACHE_HOME to folders of your own.</source>
        <translation>没有可存放客户端文件的主文件夹（HOME 为“/”或未设置）。请将 HOME 设为您的主文件夹，或将 XDG_DATA_HOME 和 XDG_CACHE_HOME 设为您自己的文件夹。</translation>
    </message>
    <message>
        <source>The home folder %1 does not exist, so there is nowhere to keep the client&apos;s files.</source>
        <translation>主文件夹 %1 不存在，因此没有地方存放客户端的文件。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made or written (is the home folder read-only or full?).</source>
        <translation>无法创建或写入文件夹 %1（主文件夹是否为只读或已满？）。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: its name is not UTF-8 text.</source>
        <translation>无法使用文件夹 %1：其名称不是 UTF-8 文本。</translation>
    </message>
    <message>
        <source>This time the client changes nothing there; no other folder could be made for its files either, so this run keeps none of its settings and files. Start the client again once the folder can be used.</source>
        <translation>本次运行客户端不会改动其中的任何内容；同时也无法为其文件另建文件夹，因此本次运行不会保存任何设置和文件。请在该文件夹可以使用后重新启动客户端。</translation>
    </message>
    <message>
        <source>This time the client runs without it and changes nothing there. Start the client again once the folder can be used.</source>
        <translation>本次运行客户端不使用该文件夹，也不会改动其中的任何内容。请在该文件夹可以使用后重新启动客户端。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>one sentence of the box after another</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>This time the client changes nothing there; no other folder could be made for its files either, so this run keeps none of its settings and files. Start the client again once the folders can be used.</source>
        <translation>本次运行客户端不会改动其中的任何内容；同时也无法为其文件另建文件夹，因此本次运行不会保存任何设置和文件。请在这些文件夹可以使用后重新启动客户端。</translation>
    </message>
    <message>
        <source>This time the client runs without them and changes nothing there. Start the client again once the folders can be used.</source>
        <translation>本次运行客户端不使用这些文件夹，也不会改动其中的任何内容。请在这些文件夹可以使用后重新启动客户端。</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailForm</name>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>重试 %1</translation>
    </message>
    <message>
        <source>Video cannot be shown on this computer
because the media libraries are missing</source>
        <translation>此电脑缺少媒体库，
无法显示视频</translation>
    </message>
    <message>
        <source>Media libraries missing</source>
        <translation>缺少媒体库</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetGroupItem</name>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>摄像机已离线，请重新连接</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>连接此摄像机的用户数已超过上限
请稍后重试(%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>摄像机连接失败
请重新连接(%1)</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>摄像机已关闭，请在 Nimbo Home App 中开启</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>网络请求失败(%1)</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetOne</name>
    <message>
        <source>Please insert a micro SD card for storage</source>
        <translation>请插入 MicroSD 卡用于存储</translation>
    </message>
    <message>
        <source>No video found in the MicroSD card</source>
        <translation>MicroSD 卡中没有找到视频</translation>
    </message>
    <message>
        <source>No stored videos today</source>
        <translation>今天没有存储的视频</translation>
    </message>
    <message>
        <source>or</source>
        <translation>或</translation>
    </message>
    <message>
        <source>All video in the MicroSD card have been played</source>
        <translation>MicroSD 卡中的视频已全部播放完毕</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>重新选择日期</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>返回直播视频</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>摄像机已关闭，请在 Nimbo Home App 中开启</translation>
    </message>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>摄像机已离线，请重新连接</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>连接此摄像机的用户数已超过上限
请稍后重试(%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>摄像机连接失败
请重新连接(%1)</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>网络请求失败(%1)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>一个月</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>一季度</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth</source>
        <translation>半年</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear</source>
        <translation>一年</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth</source>
        <translation>%1个月</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <source>Human Figure Detection</source>
        <translation>人形检测</translation>
    </message>
    <message>
        <source>Gesture Recognition</source>
        <translation>手势识别</translation>
    </message>
    <message>
        <source>Baby Crying</source>
        <translation>婴儿哭声</translation>
    </message>
    <message>
        <source>Motion Tracking Alerts</source>
        <translation>移动追踪提醒</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>全景</translation>
    </message>
    <message>
        <source>Abnormal sound</source>
        <translation>异常声音</translation>
    </message>
    <message>
        <source>Orbo Photo Notification</source>
        <translation>Orbo 拍照通知</translation>
    </message>
    <message>
        <source>Orbo Video Notification</source>
        <translation>Orbo 录像通知</translation>
    </message>
    <message>
        <source>Time Hourglass</source>
        <translation>时光沙漏</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>请填写用户名</translation>
    </message>
    <message>
        <source>Invalid user id or password</source>
        <translation>用户名或密码错误</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>请填写密码</translation>
    </message>
    <message>
        <source>Account not activated</source>
        <translation>账号未激活</translation>
    </message>
    <message>
        <source>Login Fail</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>网络请求失败(%1)</translation>
    </message>
    <message>
        <source>Get verification code fail</source>
        <translation>获取验证码失败</translation>
    </message>
    <message>
        <source>Send Http Fail</source>
        <translation>网络请求失败</translation>
    </message>
    <message>
        <source>account format incorrect</source>
        <translation>账号格式错误</translation>
    </message>
    <message>
        <source>account invalid</source>
        <translation>账号无效</translation>
    </message>
    <message>
        <source>Account not exist</source>
        <translation>账号不存在</translation>
    </message>
    <message>
        <source>The email has been registered</source>
        <translation>该邮箱已被注册</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <source>Invalid validation code</source>
        <translation>验证码错误</translation>
    </message>
    <message>
        <source>Verification code send fail</source>
        <translation>验证码发送失败</translation>
    </message>
    <message>
        <source>SMS Send too frequently</source>
        <translation>短信发送过于频繁</translation>
    </message>
    <message>
        <source>SMS Send Fail</source>
        <translation>短信发送失败</translation>
    </message>
    <message>
        <source>Email already binded</source>
        <translation>邮箱已被绑定</translation>
    </message>
    <message>
        <source>Generate QRCode Fail</source>
        <translation>生成二维码失败</translation>
    </message>
    <message>
        <source>Wifi name can not empty</source>
        <translation>Wi-Fi 名称不能为空</translation>
    </message>
    <message>
        <source>Wifi password is too long</source>
        <translation>Wi-Fi 密码过长</translation>
    </message>
    <message>
        <source>Camera name can not be empty</source>
        <translation>摄像机名称不能为空</translation>
    </message>
    <message>
        <source>Change Camera name fail</source>
        <translation>修改摄像机名称失败</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>Your login session has expired, please log in again</source>
        <translation>您的登录已过期，请重新登录</translation>
    </message>
</context>
<context>
    <name>QZClient</name>
    <message>
        <source>Nimbo Home</source>
        <translation>Nimbo Home</translation>
    </message>
    <message>
        <source>Nimbo Home Camera</source>
        <translation>Nimbo Home Camera</translation>
    </message>
</context>
<context>
    <name>QZClientClass</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
