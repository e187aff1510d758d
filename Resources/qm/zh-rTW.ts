<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CCameraShowCloudStorageControl</name>
    <message>
        <source>%1 hrs %2 mins %3 secs video has been selected</source>
        <translation>已選取 %1 小時 %2 分 %3 秒的影片</translation>
    </message>
    <message>
        <source>Please reset your delete window in 1 hour</source>
        <translation>請將刪除時段重設為 1 小時以內</translation>
    </message>
    <message>
        <source>The most recent 1 hour of footage cannot be deleted</source>
        <translation>最近 1 小時的影片不能刪除</translation>
    </message>
    <message>
        <source>The time period you selected contains no videos
Please reselect and try again</source>
        <translation>您選擇的時段內沒有影片
請重新選擇後再試</translation>
    </message>
    <message>
        <source>Please reset your download window in 1 hour</source>
        <translation>請將下載時段重設為 1 小時以內</translation>
    </message>
    <message>
        <source>Are you sure you wish to
delete the selected videos?</source>
        <translation>確定要刪除
所選的影片嗎？</translation>
    </message>
    <message>
        <source>Time line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupItem</name>
    <message>
        <source>Connecting</source>
        <translation>連線中</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>無法連線</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>不支援</translation>
    </message>
    <message>
        <source>off</source>
        <translation>已關閉</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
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
        <translation>暫停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>雲台控制</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>靜音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消靜音</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Please use the keyboard to control</source>
        <translation>請使用鍵盤方向鍵控制</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupTopHelp</name>
    <message>
        <source>Show the top bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide the top bar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicCloudStorage</name>
    <message>
        <source>Expired</source>
        <translation>已過期</translation>
    </message>
    <message>
        <source>Current service has expired.Renew immediately</source>
        <translation>目前服務已過期，請立即續訂</translation>
    </message>
    <message>
        <source>%1 days left on Nimbo Cloud</source>
        <translation>Nimbo 雲端儲存還剩 %1 天</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>刪除失敗</translation>
    </message>
    <message>
        <source>%1/%2 No videos uploaded</source>
        <translation>%1/%2 沒有上傳的影片</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 已儲存 %3 小時 %4 分鐘的影片</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>未購買</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>Media libraries missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicGroupItem</name>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>聲音開啟失敗</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>取得授權失敗，
如果您已更新到最新韌體版本，
請將攝影機關機後重新啟動。</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>未獲得授權，請更新到最新韌體版本，
如果您已安裝最新版本，
請將攝影機關機後重新啟動。</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>移動追蹤中</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>自動巡航中</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>線上</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicOne</name>
    <message>
        <source> Seconds</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>聲音開啟失敗</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>取得授權失敗，
如果您已更新到最新韌體版本，
請將攝影機關機後重新啟動。</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>未獲得授權，請更新到最新韌體版本，
如果您已安裝最新版本，
請將攝影機關機後重新啟動。</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>MicroSD 卡</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>移動追蹤中</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>自動巡航中</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>線上</translation>
    </message>
    <message>
        <source>No MicroSD Card</source>
        <translation>無 MicroSD 卡</translation>
    </message>
    <message>
        <source>No card detected</source>
        <translation>未偵測到記憶卡</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 已儲存 %3 小時 %4 分鐘的影片</translation>
    </message>
    <message>
        <source>%1/%2 No video in the MicroSD card</source>
        <translation>%1/%2 MicroSD 卡中沒有影片</translation>
    </message>
</context>
<context>
    <name>CCameraShowOne</name>
    <message>
        <source>Cloud Videos</source>
        <translation>雲端影片</translation>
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
        <translation>關閉直播視窗</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>雲台控制</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>畫質</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>靜音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消靜音</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>連線中</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>無法連線</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>不支援</translation>
    </message>
    <message>
        <source>off</source>
        <translation>已關閉</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>正在建立安全通道...</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>標準畫質</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高畫質</translation>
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
        <translation>開啟資料夾</translation>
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
        <source>Taking photo failed</source>
        <translation>拍照失敗</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>您的相片已儲存到</translation>
    </message>
    <message>
        <source>Video recording failed</source>
        <translation>錄影失敗</translation>
    </message>
    <message>
        <source>Your video has been saved to</source>
        <translation>您的影片已儲存到</translation>
    </message>
    <message>
        <source>The video reaches 30 minute maximum record time and has been saved to</source>
        <translation>影片已達到 30 分鐘的最長錄製時間，已儲存到</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>錄影已取消</translation>
    </message>
    <message>
        <source>You are recording a video. If you navigate away from this page, you will stop recording and the video will be saved. Do you want to leave this page?</source>
        <translation>您正在錄影。離開此頁面將停止錄影並儲存影片。是否離開此頁面？</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>離開</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowSDCardControl</name>
    <message>
        <source>Time line</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCloudStorageDownloadMgr</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>攝影機</translation>
    </message>
</context>
<context>
    <name>CCloudStorageWatchFailWidget</name>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>網路請求失敗(%1)</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation type="unfinished">重新選擇日期</translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished">或</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation type="unfinished">返回即時影像</translation>
    </message>
</context>
<context>
    <name>CDlgCloudStorageWatchLeadBuy</name>
    <message>
        <source>Renew</source>
        <translation>續訂</translation>
    </message>
    <message>
        <source>Cloud plan renewal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Waiting for download</source>
        <translation>等待下載</translation>
    </message>
    <message>
        <source>Download in progress</source>
        <translation>下載中</translation>
    </message>
    <message>
        <source>Download complete</source>
        <translation>下載完成</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished">取消</translation>
    </message>
    <message>
        <source>Retry the download of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the folder of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowDevice</name>
    <message>
        <source>CListWidgetItemShowDevice</source>
        <translation>CListWidgetItemShowDevice</translation>
    </message>
    <message>
        <source>Edit group</source>
        <translation>編輯群組</translation>
    </message>
    <message>
        <source>Cancel group</source>
        <translation>取消群組</translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More for %1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLogicUpdate</name>
    <message>
        <source>The update cannot be saved on this computer.</source>
        <translation>無法在此電腦上儲存更新檔案。</translation>
    </message>
    <message>
        <source>Download failed, please try again</source>
        <translation>下載失敗，請重試</translation>
    </message>
    <message>
        <source>The file was damaged and deleted</source>
        <translation>檔案已損毀並已刪除</translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMenuSelectVideoResolution</name>
    <message>
        <source>HD</source>
        <translation>高畫質</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>標準畫質</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished">畫質</translation>
    </message>
</context>
<context>
    <name>CPBaseCameraStateMgr</name>
    <message>
        <source>This is as far as I can go!</source>
        <translation>已經轉到盡頭了！</translation>
    </message>
    <message>
        <source>Video quality will be lowered because the network is busy</source>
        <translation>網路繁忙，影像畫質將會降低</translation>
    </message>
</context>
<context>
    <name>CPlaybackButtonWords</name>
    <message>
        <source>Rewind</source>
        <translation>倒轉</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>快轉</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
</context>
<context>
    <name>CQZCommonShowDlg</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CQZLoginOAuth</name>
    <message>
        <source>Try again</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>Login with RW account</source>
        <translation>使用 RW 帳號登入</translation>
    </message>
    <message>
        <source>Login with Facebook account</source>
        <translation>使用 Facebook 帳號登入</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>載入中...</translation>
    </message>
    <message>
        <source>Unable to load, please try again</source>
        <translation>無法載入，請重試</translation>
    </message>
</context>
<context>
    <name>CUIADMainTitle</name>
    <message>
        <source>Advertisement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIADPopupBase</name>
    <message>
        <source>Advertisement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUIAlertMsgListFilterSet</name>
    <message>
        <source>All Activities</source>
        <translation>全部動態</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>全部攝影機</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation type="unfinished">篩選動態</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">攝影機</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation type="unfinished">動態</translation>
    </message>
</context>
<context>
    <name>CUIBindDeviceMain</name>
    <message>
        <source>Make sure providing valid WiFi password</source>
        <translation>請確認 Wi-Fi 密碼正確</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few second.</source>
        <translation>用針按住重設鍵&lt;br/&gt;幾秒鐘。</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please wait 20 seconds&lt;br/&gt;until you hear&amp;quot; Waiting to connect&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;請等待 20 秒&lt;br/&gt;直到聽到「等待連線」。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you did not hear anything, tap here</source>
        <translation>如果沒有聽到任何聲音，請點這裡</translation>
    </message>
    <message>
        <source>I heard &quot;Waiting to connect&quot;</source>
        <translation>我聽到了「等待連線」</translation>
    </message>
    <message>
        <source>Please enter Wifi name</source>
        <translation>請輸入 Wi-Fi 名稱</translation>
    </message>
    <message>
        <source>Note: Please make sure your device supports 5G Wi-Fi.</source>
        <translation>注意：請確認您的裝置支援 5G Wi-Fi。</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <source>Tips: Place camera close to the router.</source>
        <translation>提示：請將攝影機靠近路由器。</translation>
    </message>
    <message>
        <source>Minimum network requirement</source>
        <translation>最低網路需求</translation>
    </message>
    <message>
        <source>Please choose Wi-Fi</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Reset the camera</source>
        <translation>重設攝影機</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few seconds.</source>
        <translation>用針按住重設鍵&lt;br/&gt;幾秒鐘。</translation>
    </message>
    <message>
        <source>Reset is successful</source>
        <translation>重設成功</translation>
    </message>
    <message>
        <source>QR code faces camera directly</source>
        <translation>請將 QR 碼正對攝影機</translation>
    </message>
    <message>
        <source>Invalid QR Code</source>
        <translation>QR 碼已失效</translation>
    </message>
    <message>
        <source>Press to refresh</source>
        <translation>點選重新整理</translation>
    </message>
    <message>
        <source>If you hear &quot;QR Code scan is successful&quot;, please press next</source>
        <translation>聽到「QR 碼掃描成功」後，請點下一步</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Retrieving Pairing Status</source>
        <translation>正在取得配對狀態</translation>
    </message>
    <message>
        <source>Pairing process takes about 1-2 minutes Please wait...</source>
        <translation>配對大約需要 1-2 分鐘，請稍候...</translation>
    </message>
    <message>
        <source>I heard &quot;Wi-Fi password error&quot;</source>
        <translation>我聽到了「Wi-Fi 密碼錯誤」</translation>
    </message>
    <message>
        <source>I heard &quot;Invaid QR code&quot;?</source>
        <translation>我聽到了「QR 碼無效」？</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>恭喜！</translation>
    </message>
    <message>
        <source>Camera name</source>
        <translation>攝影機名稱</translation>
    </message>
    <message>
        <source>Living room</source>
        <translation>客廳</translation>
    </message>
    <message>
        <source>Bedroom</source>
        <translation>臥室</translation>
    </message>
    <message>
        <source>Kitchen</source>
        <translation>廚房</translation>
    </message>
    <message>
        <source>Garden</source>
        <translation>花園</translation>
    </message>
    <message>
        <source>Front door</source>
        <translation>前門</translation>
    </message>
    <message>
        <source>Patio</source>
        <translation>露台</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>辦公室</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>儲藏室</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Fail to load
Please reset the camera</source>
        <translation>載入失敗
請重設攝影機</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>Make sure connecting to non-5G WiFi bands, 
 and also providing valid WiFi password</source>
        <translation>請確認連線的是非 5G 頻段的 Wi-Fi，
並且 Wi-Fi 密碼正確</translation>
    </message>
    <message>
        <source>Type your password again.</source>
        <translation>再次輸入密碼。</translation>
    </message>
    <message>
        <source>Weak WiFi signal, please move device or cell phone 
 closer to WiFi router, or try rebooting WiFi router</source>
        <translation>Wi-Fi 訊號弱，請將裝置或手機
靠近 Wi-Fi 路由器，或重新啟動路由器</translation>
    </message>
    <message>
        <source>Disable MAC address filtering or blacklist 
 disable AP isolation 
 disable invisible SSID</source>
        <translation>關閉 MAC 位址過濾或黑名單
關閉 AP 隔離
關閉隱藏 SSID</translation>
    </message>
    <message>
        <source>A camera that has not been used for a while may need a firmware upgrade by hand:
%1</source>
        <translation>長時間未使用的攝影機可能需要手動更新韌體：
%1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR code for the camera</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIButtonSelectValidDate</name>
    <message>
        <source>Activity alerts will only be saved for 7 days</source>
        <translation>警報動態僅保存 7 天</translation>
    </message>
    <message>
        <source>The date you selected is not in the storage time range</source>
        <translation>所選日期不在儲存時間範圍內</translation>
    </message>
    <message>
        <source>MMMM d, yyyy</source>
        <extracomment>The date a screen reader reads for a day of the calendar, as QDate::toString formats it.</extracomment>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next month</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDateCloudStorage</name>
    <message>
        <source>Currently no subscriptions</source>
        <translation>目前沒有訂閱</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>訂閱中</translation>
    </message>
    <message>
        <source>Payment date:%1</source>
        <translation>扣款日期：%1</translation>
    </message>
    <message>
        <source>Service valid: %1 - %2</source>
        <translation>服務有效期：%1 - %2</translation>
    </message>
    <message>
        <source>Nimbo Cloud Service subscription has expired</source>
        <translation>Nimbo 雲端儲存服務訂閱已過期</translation>
    </message>
    <message>
        <source>%1 days left on your service subscription</source>
        <translation>您的服務訂閱還剩 %1 天</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDatePopup</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
    <message>
        <source>Select date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDateSDCard</name>
    <message>
        <source>Select microSD card playback date</source>
        <translation>選擇 MicroSD 卡回放日期</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreate</name>
    <message>
        <source>Pick your cameras to view:</source>
        <translation>選擇要觀看的攝影機：</translation>
    </message>
    <message>
        <source>Enter the group name</source>
        <translation>輸入群組名稱</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>View up to %1 cameras simultaneously</source>
        <translation>最多同時觀看 %1 台攝影機</translation>
    </message>
    <message>
        <source>Please enter group name</source>
        <translation>請輸入群組名稱</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation type="unfinished">即時畫面群組</translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished">搜尋</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreateSelectType</name>
    <message>
        <source>Choose your viewing preference</source>
        <translation>選擇觀看方式</translation>
    </message>
    <message>
        <source>4-Camera Feed</source>
        <translation>4 畫面</translation>
    </message>
    <message>
        <source>9-Camera Feed</source>
        <translation>9 畫面</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUICameraPTZDirection</name>
    <message>
        <source>Navigation Control</source>
        <translation type="unfinished">雲台控制</translation>
    </message>
    <message>
        <source>Turn up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation type="unfinished"></translation>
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
        <translation>確定</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation type="unfinished"></translation>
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
        <translation>儲存</translation>
    </message>
    <message>
        <source>The video has recorded %1:%2:%3</source>
        <translation>已錄製 %1:%2:%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished">錄影</translation>
    </message>
</context>
<context>
    <name>CUICameraShowMainWidget</name>
    <message>
        <source>Full screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>關閉直播視窗</translation>
    </message>
    <message>
        <source> Seconds</source>
        <translation> 秒</translation>
    </message>
</context>
<context>
    <name>CUICameraShowNotifyPauseVideo</name>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Remain on</source>
        <translation>繼續觀看</translation>
    </message>
    <message>
        <source>You have been inactive for 30 minutes. Do you wish to continue?(%1)</source>
        <translation>您已 30 分鐘沒有操作，是否繼續觀看？(%1)</translation>
    </message>
    <message>
        <source>Inactivity notice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICameraVideoShowCommonTip</name>
    <message>
        <source>Can&apos;t move any more</source>
        <translation>已經轉到盡頭了</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuy</name>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>您的裝置已解除綁定</translation>
    </message>
    <message>
        <source>CUICloudStorageBuy</source>
        <translation>購買雲端儲存</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>載入失敗</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>有未完成的訂單，請在手機上付款</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>建立訂單失敗</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>服務碼無效，請重試</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>取得服務碼狀態失敗</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>您兌換的服務為：%1 %2 天循環雲端錄影</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>服務時間：%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>確定使用服務碼？</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>傳送請求失敗</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>尚未收到您的付款資訊，如已完成付款，請稍候，或聯絡客服</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>付款失敗</translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished">商店</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>CUICloudStorageBuyChargeUse</source>
        <translation>兌換服務碼</translation>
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
        <source>lang_keyword_cloudstoragechargeusecodenotempty</source>
        <translation>服務碼不能為空</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyCouponItem</name>
    <message>
        <source>无金额门槛</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupondiscountdes</source>
        <translation>%1 購</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1(%2 天循環雲端錄影)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>適用於購買相同方案</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>全部方案通用</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>適用於所有方案</translation>
    </message>
    <message>
        <source>%1/%2/%3-%4/%5/%6</source>
        <translation>%1/%2/%3-%4/%5/%6</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyMain</name>
    <message>
        <source>CUICloudStorageBuyMain</source>
        <translation>購買雲端儲存</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>CUICloudStorageBuyProductConfirm</source>
        <translation>確認訂單</translation>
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
        <source>lang_keyword_cloudstoragebuyproductconfirmhasconpon</source>
        <translation>%1 張可用優惠券</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>0 張可用優惠券</translation>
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
        <source>lang_keyword_cloudstorageproductconfirmdevicename</source>
        <translation>裝置名稱：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>購買服務：%1 %2 天循環雲端錄影</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>服務時間：%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>付款金額：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>已優惠：%1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProducts</name>
    <message>
        <source>CUICloudStorageBuyProducts</source>
        <translation>購買雲端儲存</translation>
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
    <message>
        <source>lang_keyword_cloudstoragebuyproductsservicedes</source>
        <translation>本次購買服務起訖時間：%1/%2/%3-%4/%5/%6</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsBanner</name>
    <message>
        <source>Picture %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsDayItem</name>
    <message>
        <source>天滚动云录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsdayitemservicedes</source>
        <translation>循環保存最近 %1 天的影片</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>立省 %1</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyScanQRCode</name>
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
        <source>lang_keyword_cloudstoragebuyscanqrcodeservicedes</source>
        <translation>%1 %2 天循環雲端錄影</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
    <message>
        <source>QR code of the payment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuySuccess</name>
    <message>
        <source>CUICloudStorageBuySuccess</source>
        <translation>購買成功</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>訂單編號：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>下單時間：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>裝置名稱：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>購買服務：%1 %2 天循環雲端錄影</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>服務時間：%1/%2/%3-%4/%5/%6</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>付款金額：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>已優惠：%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>付款金額：%1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageDownload</name>
    <message>
        <source>No video waiting to be downloaded</source>
        <translation>目前沒有等待下載的影片檔案</translation>
    </message>
    <message>
        <source>Empty download records</source>
        <translation>清除下載紀錄</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageImageShow</name>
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
        <source>Cloud Image</source>
        <translation>雲端圖片</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>沒有圖片</translation>
    </message>
    <message>
        <source>load fail</source>
        <translation>載入失敗</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageSelectTime</name>
    <message>
        <source>Range to download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range to delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageSelectTimeShow</name>
    <message>
        <source>Start of the range %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End of the range %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageWatchMain</name>
    <message>
        <source>Thumbnail</source>
        <translation>縮圖</translation>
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
        <translation>下載</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>靜音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消靜音</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>倍速</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>連線中</translation>
    </message>
    <message>
        <source>Secured download in progress...</source>
        <translation>正在安全載入...</translation>
    </message>
    <message>
        <source>Videos download in progress...</source>
        <translation>影片載入中...</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>不支援</translation>
    </message>
    <message>
        <source>Your firmware does not support cloud storage, </source>
        <translation>您的韌體不支援雲端儲存，</translation>
    </message>
    <message>
        <source>Please update your firmware.</source>
        <translation>請更新韌體。</translation>
    </message>
    <message>
        <source>How to update？</source>
        <translation>如何更新？</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>未購買</translation>
    </message>
    <message>
        <source>You are currently not subscribed.</source>
        <translation>您目前未訂閱雲端儲存。</translation>
    </message>
    <message>
        <source>Click here to subscribe.</source>
        <translation>按一下這裡訂閱。</translation>
    </message>
    <message>
        <source>Nimbo Cloud is not currently activated on this camera
Subscribe for  Orbo Cloud now!</source>
        <translation>此攝影機尚未開通 Nimbo 雲端儲存
立即訂閱 Orbo 雲端儲存！</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>已過期</translation>
    </message>
    <message>
        <source>Current service has expired.</source>
        <translation>目前服務已過期。</translation>
    </message>
    <message>
        <source>Renew immediately</source>
        <translation>立即續訂</translation>
    </message>
    <message>
        <source>Current service has expired</source>
        <translation>目前服務已過期</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>無法連線</translation>
    </message>
    <message>
        <source>Fail to play</source>
        <translation>播放失敗</translation>
    </message>
    <message>
        <source>No videos uploaded to Nimbo Cloud today</source>
        <translation>今天沒有上傳到 Nimbo 雲端的影片</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>No more videos from today</source>
        <translation>今天沒有更多影片了</translation>
    </message>
    <message>
        <source>Please choose this camera from the Nimbo Home App in your phone, </source>
        <translation>請在手機上的 Nimbo Home App 中選擇此攝影機，</translation>
    </message>
    <message>
        <source>and click</source>
        <translation>並點選</translation>
    </message>
    <message>
        <source>settings-Camera Settings-Firmware Version</source>
        <translation>設定-攝影機設定-韌體版本</translation>
    </message>
    <message>
        <source>to update the firmware.</source>
        <translation>來更新韌體。</translation>
    </message>
    <message>
        <source>How to update?</source>
        <translation>如何更新？</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>您的裝置已解除綁定</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>拍照失敗</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>您的相片已儲存到</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>開啟資料夾</translation>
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
        <translation>從所選時間播放影片</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfo</name>
    <message>
        <source>Camera Settings</source>
        <translation>攝影機資訊</translation>
    </message>
    <message>
        <source>Camera Name:</source>
        <translation>攝影機名稱：</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID：</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>群組名稱：</translation>
    </message>
    <message>
        <source>Camera Information:</source>
        <translation>攝影機資訊：</translation>
    </message>
    <message>
        <source>There are no active cameras
selected
Please select a camera to view
in the list</source>
        <translation>目前沒有
選取的攝影機
請在清單中
選擇要觀看的攝影機</translation>
    </message>
    <message>
        <source>Live Feeds:%1</source>
        <translation>即時畫面：%1</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfoCameraGroupItem</name>
    <message>
        <source>Camera Name:</source>
        <translation>攝影機名稱：</translation>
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
        <translation>請填寫聯絡方式！</translation>
    </message>
    <message>
        <source>Send system log</source>
        <translation>傳送系統記錄</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>送出</translation>
    </message>
    <message>
        <source>Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions</source>
        <translation>感謝您的回饋。我們一直在改進產品，非常感謝您的建議</translation>
    </message>
    <message>
        <source>Please enter your questions or suggestions</source>
        <translation>請輸入您的問題或建議</translation>
    </message>
    <message>
        <source>Submit successful, thank you!</source>
        <translation>送出成功，謝謝！</translation>
    </message>
    <message>
        <source>Unable to submit</source>
        <translation>送出失敗</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished">意見回饋</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUILoginQRCode</name>
    <message>
        <source>Generate QR Code</source>
        <translation>正在產生 QR 碼</translation>
    </message>
    <message>
        <source>Unable to load
Please press &quot;Refresh&quot;</source>
        <translation>無法載入
請點選「重新整理」</translation>
    </message>
    <message>
        <source>Current QR Code
has expired
Please press &quot;Refresh&quot;</source>
        <translation>目前的 QR 碼
已過期
請點選「重新整理」</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameAlertMsgList</name>
    <message>
        <source>All Activities</source>
        <translation>全部動態</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>篩選動態</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>無法下載</translation>
    </message>
    <message>
        <source>No Alerts Today</source>
        <translation>今天沒有警報</translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>此帳號下沒有
已配對的攝影機
請先在手機 App 中
配對 Nimbo Home 攝影機</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished">警報</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameCloudStorageList</name>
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
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelisttip</source>
        <translation>購買雲端儲存</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>閱讀服務條款 &gt;</translation>
    </message>
</context>
<context>
    <name>CUIPinCodeInputWidget</name>
    <message>
        <source>Require PIN to access camera,enter your PIN</source>
        <translation>需要 PIN 碼才能存取攝影機，請輸入 PIN 碼</translation>
    </message>
    <message>
        <source>Incorrect PIN. %1 attempted, %2 remaining.</source>
        <translation>PIN 碼錯誤。已嘗試 %1 次，還剩 %2 次。</translation>
    </message>
    <message>
        <source>You have entered an incorrect PIN code 5 times
Please try again in %1 minutes or reset the camera</source>
        <translation>您已連續 5 次輸入錯誤的 PIN 碼
請 %1 分鐘後重試或重設攝影機</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZClientCommonSet</name>
    <message>
        <source>Select photo/video path of live video streaming:</source>
        <translation>選擇即時影像的相片/影片儲存路徑：</translation>
    </message>
    <message>
        <source>Select the activity alerts path:</source>
        <translation>選擇警報訊息的儲存路徑：</translation>
    </message>
    <message>
        <source>Select the Cloud Videos path:</source>
        <translation>選擇雲端影片的儲存路徑：</translation>
    </message>
    <message>
        <source>Select the Microphone Name:</source>
        <translation>選擇麥克風：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>The client cannot save files into this folder. Please choose another one.</source>
        <translation>無法在此資料夾中儲存檔案，請選擇其他資料夾。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished">設定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
    <message>
        <source>Choose the folder of live video photos and recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder of activity alert videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder of cloud videos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZForgotPassword</name>
    <message>
        <source>Reset password</source>
        <translation>重設密碼</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>請輸入電子郵件</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>驗證碼（點選圖片重新整理）</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Email Security code</source>
        <translation>電子郵件安全碼</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密碼</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>確認新密碼</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>密碼格式：長度為 8 - 16 個字元，至少包含
以下四類字元中的三類：數字、
大寫字母、小寫字母、符號</translation>
    </message>
    <message>
        <source>Reset password successfully
 Please login again</source>
        <translation>密碼重設成功
請重新登入</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>帳號格式錯誤</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>請輸入驗證碼</translation>
    </message>
    <message>
        <source>Security code has been sent to your email
%1 
Please verify the code within 10 minutes</source>
        <translation>安全碼已傳送至您的信箱
%1 
請在 10 分鐘內完成驗證</translation>
    </message>
    <message>
        <source>Reset Password Send Email Fail</source>
        <translation>重設密碼郵件傳送失敗</translation>
    </message>
    <message>
        <source>Enter Email Security code</source>
        <translation>請輸入電子郵件安全碼</translation>
    </message>
    <message>
        <source>Enter New password</source>
        <translation>請輸入新密碼</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>密碼格式錯誤（長度為 8-16 位）</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>密碼格式錯誤</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>兩次輸入的密碼不一致</translation>
    </message>
    <message>
        <source>Reset Password Fail</source>
        <translation>重設密碼失敗</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">電子郵件</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code picture, press for a new one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email security code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show new password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show confirmed password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZLogin</name>
    <message>
        <source>Change Language</source>
        <translation>切換語言</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>記住帳號</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>忘記密碼</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>或使用以下方式登入</translation>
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
        <translation>註冊</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>正在登入</translation>
    </message>
    <message>
        <source>Cancel login</source>
        <translation>取消登入</translation>
    </message>
    <message>
        <source>Please scan QR Code with your phone</source>
        <translation>請用手機掃描 QR 碼</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Log in to Orbo Home app on your phone</source>
        <translation>在手機上登入 Orbo Home App</translation>
    </message>
    <message>
        <source>click&quot;</source>
        <translation>點選「</translation>
    </message>
    <message>
        <source>&quot;to scan QR code Log in on your PC</source>
        <translation>」掃描 QR 碼，在電腦上登入</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>切換地區</translation>
    </message>
    <message>
        <source>Keep me logged in for next 7 days</source>
        <translation>7 天內保持登入</translation>
    </message>
    <message>
        <source>Log in to Nimbo Home app on your phone</source>
        <translation>在手機上登入 Nimbo Home App</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>請填寫使用者名稱</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>請填寫密碼</translation>
    </message>
    <message>
        <source>Log in with QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in with account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZMainFrame</name>
    <message>
        <source>CUIQZMainFrame</source>
        <translation>CUIQZMainFrame</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>警報</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意見回饋</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>商店</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZRegister</name>
    <message>
        <source>Sign up for Nimbo</source>
        <translation>註冊 Nimbo 帳號</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>請輸入電子郵件</translation>
    </message>
    <message>
        <source>Enter username</source>
        <translation>請輸入使用者名稱</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>確認新密碼</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>驗證碼（點選圖片重新整理）</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>密碼格式：長度為 8 - 16 個字元，至少包含
以下四類字元中的三類：數字、
大寫字母、小寫字母、符號</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>註冊</translation>
    </message>
    <message>
        <source>I have read and agree to the </source>
        <translation>我已閱讀並同意</translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>《使用條款》</translation>
    </message>
    <message>
        <source>An activation link has been sent to 
your email address.</source>
        <translation>啟用連結已傳送至
您的電子郵件信箱。</translation>
    </message>
    <message>
        <source>No activation link?</source>
        <translation>沒有收到啟用連結？</translation>
    </message>
    <message>
        <source>Resend email</source>
        <translation>重新傳送郵件</translation>
    </message>
    <message>
        <source>Why didn&apos;t I receive verification email?</source>
        <translation>為什麼收不到驗證郵件？</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>帳號格式錯誤</translation>
    </message>
    <message>
        <source>Username can not more than 40</source>
        <translation>使用者名稱不能超過 40 個字元</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>密碼格式錯誤（長度為 8-16 位）</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>密碼格式錯誤</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>兩次輸入的密碼不一致</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>請輸入驗證碼</translation>
    </message>
    <message>
        <source>Confirm your registration within 30 minutes
using the activation link sent to your email
%1</source>
        <translation>請在 30 分鐘內透過傳送到
以下信箱的啟用連結完成註冊
%1</translation>
    </message>
    <message>
        <source>Sign up Fail</source>
        <translation>註冊失敗</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">電子郵件</translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished">密碼</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show confirmed password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code picture, press for a new one</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUISelectLocation</name>
    <message>
        <source>Select your current country</source>
        <translation>選擇您所在的國家或地區</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>選擇語言</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUISetDeviceList</name>
    <message>
        <source>CUISetDeviceList</source>
        <translation>CUISetDeviceList</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>全部攝影機</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Tap here to add a camera</source>
        <translation>點這裡新增攝影機</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>即時畫面群組</translation>
    </message>
    <message>
        <source>Failed to
get Cameras List </source>
        <translation>無法
取得攝影機清單 </translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>此帳號下沒有
已配對的攝影機
請先在手機 App 中
配對 Nimbo Home 攝影機</translation>
    </message>
    <message>
        <source>You can create up to %1 camera groups ,
 you have created the maximum number of groups allowed</source>
        <translation>最多可建立 %1 個攝影機群組，
您已達到群組數量上限</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">攝影機</translation>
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
        <translation>下載</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>稍後提醒</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation type="unfinished"></translation>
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
        <translation>正在下載最新版本</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下載中</translation>
    </message>
    <message>
        <source>The installer could not be opened</source>
        <translation>無法開啟安裝程式</translation>
    </message>
    <message>
        <source>It was saved as:</source>
        <translation>已儲存為：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUIUserInfoShow</name>
    <message>
        <source>Log out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source> Camera(s)</source>
        <translation> 台攝影機</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowAlertMsg</name>
    <message>
        <source>Close alarm video</source>
        <translation>關閉警報影片</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一個</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一個</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>靜音</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>取消靜音</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>動態</translation>
    </message>
    <message>
        <source>This activities has no video</source>
        <translation>此動態沒有影片</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>無法下載</translation>
    </message>
    <message>
        <source>Unable to play this video</source>
        <translation>無法播放此影片</translation>
    </message>
    <message>
        <source>The link has expired, please retry after refreshing</source>
        <translation>連結已過期，請重新整理後再試</translation>
    </message>
    <message>
        <source>There&apos;s no more</source>
        <translation>沒有更多了</translation>
    </message>
    <message>
        <source>Once the alarming files are cancelled from the cloud
you will not be able to preview them anymore.</source>
        <translation>警報檔案從雲端刪除後
將無法再預覽。</translation>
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
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Video progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIVideoShowMainWidget</name>
    <message>
        <source>Welcome to Nimbo Home PC Version! More features are coming soon...</source>
        <translation>歡迎使用 Nimbo Home 電腦版！更多功能即將推出...</translation>
    </message>
</context>
<context>
    <name>CUnusedFoldersNotice</name>
    <message>
        <source>The folder %1 cannot be reached (is its disk mounted?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened (is its disk or network share there, and open to you?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: %2 is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: %2 belongs to another user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: it leads to %2, a folder that other users may change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: it leads to %2, a folder of the system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no home folder to keep the client&apos;s files in (HOME is &quot;/&quot; or not set). Set HOME to your home folder, or XDG_DATA_HOME and XDG_CACHE_HOME to folders of your own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The home folder %1 does not exist, so there is nowhere to keep the client&apos;s files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be made or written (is the home folder read-only or full?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: its name is not UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time the client changes nothing there; no other folder could be made for its files either, so this run keeps none of its settings and files. Start the client again once the folder can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time the client runs without it and changes nothing there. Start the client again once the folder can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>one sentence of the box after another</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>This time the client changes nothing there; no other folder could be made for its files either, so this run keeps none of its settings and files. Start the client again once the folders can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time the client runs without them and changes nothing there. Start the client again once the folders can be used.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVideoShowFailForm</name>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video cannot be shown on this computer
because the media libraries are missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media libraries missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetGroupItem</name>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>攝影機已離線，請重新連線</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>連線此攝影機的使用者數已超過上限
請稍後重試(%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>攝影機連線失敗
請重新連線(%1)</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>攝影機已關閉，請在 Nimbo Home App 中開啟</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>網路請求失敗(%1)</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetOne</name>
    <message>
        <source>Please insert a micro SD card for storage</source>
        <translation>請插入 MicroSD 卡用於儲存</translation>
    </message>
    <message>
        <source>No video found in the MicroSD card</source>
        <translation>MicroSD 卡中沒有找到影片</translation>
    </message>
    <message>
        <source>No stored videos today</source>
        <translation>今天沒有儲存的影片</translation>
    </message>
    <message>
        <source>or</source>
        <translation>或</translation>
    </message>
    <message>
        <source>All video in the MicroSD card have been played</source>
        <translation>MicroSD 卡中的影片已全部播放完畢</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>重新選擇日期</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>返回即時影像</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>攝影機已關閉，請在 Nimbo Home App 中開啟</translation>
    </message>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>攝影機已離線，請重新連線</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>連線此攝影機的使用者數已超過上限
請稍後重試(%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>攝影機連線失敗
請重新連線(%1)</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>網路請求失敗(%1)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Your login session has expired, please log in again</source>
        <translation>您的登入已過期，請重新登入</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>網路請求失敗(%1)</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>請填寫使用者名稱</translation>
    </message>
    <message>
        <source>Invalid user id or password</source>
        <translation>使用者名稱或密碼錯誤</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>請填寫密碼</translation>
    </message>
    <message>
        <source>Account not activated</source>
        <translation>帳號未啟用</translation>
    </message>
    <message>
        <source>Login Fail</source>
        <translation>登入失敗</translation>
    </message>
    <message>
        <source>account format incorrect</source>
        <translation>帳號格式錯誤</translation>
    </message>
    <message>
        <source>account invalid</source>
        <translation>帳號無效</translation>
    </message>
    <message>
        <source>Account not exist</source>
        <translation>帳號不存在</translation>
    </message>
    <message>
        <source>The email has been registered</source>
        <translation>此電子郵件已被註冊</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>密碼錯誤</translation>
    </message>
    <message>
        <source>Invalid validation code</source>
        <translation>驗證碼錯誤</translation>
    </message>
    <message>
        <source>Verification code send fail</source>
        <translation>驗證碼傳送失敗</translation>
    </message>
    <message>
        <source>SMS Send too frequently</source>
        <translation>簡訊傳送過於頻繁</translation>
    </message>
    <message>
        <source>SMS Send Fail</source>
        <translation>簡訊傳送失敗</translation>
    </message>
    <message>
        <source>Email already binded</source>
        <translation>電子郵件已被綁定</translation>
    </message>
    <message>
        <source>Get verification code fail</source>
        <translation>取得驗證碼失敗</translation>
    </message>
    <message>
        <source>Send Http Fail</source>
        <translation>網路請求失敗</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Human Figure Detection</source>
        <translation>人形偵測</translation>
    </message>
    <message>
        <source>Gesture Recognition</source>
        <translation>手勢辨識</translation>
    </message>
    <message>
        <source>Baby Crying</source>
        <translation>嬰兒哭聲</translation>
    </message>
    <message>
        <source>Motion Tracking Alerts</source>
        <translation>移動追蹤提醒</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>全景</translation>
    </message>
    <message>
        <source>Abnormal sound</source>
        <translation>異常聲音</translation>
    </message>
    <message>
        <source>Orbo Photo Notification</source>
        <translation>Orbo 拍照通知</translation>
    </message>
    <message>
        <source>Orbo Video Notification</source>
        <translation>Orbo 錄影通知</translation>
    </message>
    <message>
        <source>Time Hourglass</source>
        <translation>時光沙漏</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>刪除失敗</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>一個月</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>一季</translation>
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
        <translation>%1 個月</translation>
    </message>
    <message>
        <source>Generate QRCode Fail</source>
        <translation>產生 QR 碼失敗</translation>
    </message>
    <message>
        <source>Change Camera name fail</source>
        <translation>修改攝影機名稱失敗</translation>
    </message>
    <message>
        <source>Wifi name can not empty</source>
        <translation>Wi-Fi 名稱不能為空</translation>
    </message>
    <message>
        <source>Wifi password is too long</source>
        <translation>Wi-Fi 密碼過長</translation>
    </message>
    <message>
        <source>Camera name can not be empty</source>
        <translation>攝影機名稱不能為空</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished">還原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">關閉</translation>
    </message>
</context>
</TS>
