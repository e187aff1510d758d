#pragma once
// The timed usage events of the tracker: each knows its name, its kind and how to build its own request
// address. Result: 0 success, 1 failure, 2 cancelled.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

class CLumadeskDAEvent {
public:
    virtual ~CLumadeskDAEvent() = default;
    virtual QString GetName() = 0;
    virtual void BuildUrl(QUrl* pOut) = 0;
    virtual void Release() = 0;
    // 0 a single event, 1 a group of per-camera members.
    virtual int GetKind() { return 0; }
    // Whether the event is worth sending at close.
    virtual bool IsReady() { return true; }
    virtual QString GetResultText();

    void SetResult(int iResult) { m_iResult = iResult; }
    int GetResult() const { return m_iResult; }

    // The entry text: "t", "c", "ts", the pairs (key, value, ...), then "result" = GetResultText().
    QString BuildPayload(const QString& strType, const QString& strName, const QStringList& listPairs = {});

protected:
    int m_iResult = 0;
};

class CLumadeskDAEventOnce : public CLumadeskDAEvent {
public:
    void BuildUrl(QUrl* pOut) override;
    void Release() override { delete this; }
};

class CLumadeskDAEventOnlineTime : public CLumadeskDAEvent {
public:
    CLumadeskDAEventOnlineTime();
    void BuildUrl(QUrl* pOut) override;
    void Release() override { delete this; }
    // Milliseconds since the event was created, as decimal text.
    QString ElapsedText() const;

protected:
    qint64 m_i64StartMs = 0;
};

// Per-camera members stored under one name; never sent itself.
class CLumadeskDAEvent_Group : public CLumadeskDAEvent {
public:
    ~CLumadeskDAEvent_Group() override;
    QString GetName() override { return QString(); }
    void BuildUrl(QUrl* pOut) override { *pOut = QUrl(); }
    void Release() override { delete this; }
    int GetKind() override { return 1; }

    // Releases a member already kept for the device and stores the new one.
    void SetMember(const QString& strDeviceId, CLumadeskDAEvent* pMember);
    // Removes the device's member and hands it over; null when there is none.
    CLumadeskDAEvent* TakeMember(const QString& strDeviceId);
    QStringList MemberIds() const { return m_mapMembers.keys(); }
    bool IsEmpty() const { return m_mapMembers.isEmpty(); }

private:
    QMap<QString, CLumadeskDAEvent*> m_mapMembers;
};

class CLumadeskDAEventOnlineTime_StayOnTopTime : public CLumadeskDAEventOnlineTime {
public:
    QString GetName() override { return QStringLiteral("StayOnTopTime"); }
};

class CLumadeskDAEventOnlineTime_PageOpen_HideLoginPage : public CLumadeskDAEventOnlineTime {
public:
    QString GetName() override { return QStringLiteral("PageOpen_HideLoginPage"); }
};

class CLumadeskDAEventOnlineTime_PageOpen_HideHomePage : public CLumadeskDAEventOnlineTime {
public:
    QString GetName() override { return QStringLiteral("PageOpen_HideHomePage"); }
};

class CLumadeskDAEventOnce_PageHome : public CLumadeskDAEventOnce {
public:
    QString GetName() override { return QStringLiteral("PageHome"); }
};

class CLumadeskDAEventOnce_CameraViewStatus : public CLumadeskDAEventOnce {
public:
    explicit CLumadeskDAEventOnce_CameraViewStatus(const QString& strDeviceId) : m_strDeviceId(strDeviceId) {}
    QString GetName() override { return QStringLiteral("CameraViewStatus"); }
    void BuildUrl(QUrl* pOut) override;
    QString GetResultText() override;

private:
    QString m_strDeviceId;
};

class CLumadeskDAEventOnlineTime_CameraViewConnectTime : public CLumadeskDAEventOnlineTime {
public:
    explicit CLumadeskDAEventOnlineTime_CameraViewConnectTime(const QString& strDeviceId)
        : m_strDeviceId(strDeviceId) {}
    QString GetName() override { return QStringLiteral("CameraViewConnectTime"); }
    void BuildUrl(QUrl* pOut) override;
    // Only a connection that succeeded has a connect time worth reporting.
    bool IsReady() override { return m_iResult == 0; }

private:
    QString m_strDeviceId;
};

class CLumadeskDAEventOnlineTime_CameraWatchDuration : public CLumadeskDAEventOnlineTime {
public:
    explicit CLumadeskDAEventOnlineTime_CameraWatchDuration(const QString& strDeviceId) : m_strDeviceId(strDeviceId) {}
    QString GetName() override { return QStringLiteral("CameraWatchDuration"); }
    void BuildUrl(QUrl* pOut) override;

private:
    QString m_strDeviceId;
};
