<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
</context>
<context>
    <name>QObject</name>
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
</context>
</TS>
