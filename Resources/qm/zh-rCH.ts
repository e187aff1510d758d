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
</TS>
