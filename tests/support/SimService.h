#pragma once
// Runs the simulated cloud service (lumadesk-sim-service, beside the test program) for one test:
// starts it on a free loopback port, waits until it answers, writes a client.conf that points every
// server class at it and trusts its test CA, and stops it. The control API calls are blocking and run no
// event loop, so no client reply is dispatched while a test talks to the service.
//
//   CSimService sim;
//   QVERIFY(sim.Start());
//   sim.WriteClientConfig(2000);   // before anything reads the configuration (it is read once)
//   QVERIFY(sim.Inject(QJsonObject{{"path", "/us/v4/x"}, {"json", QJsonObject{{"code", "20000"}}}}));
//
// Register tests that use it with lumadesk_add_test(... SIM), so the service is built first.

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <ctime>

#include "EndsWithTest.h"

class CSimService {
public:
    CSimService() = default;
    CSimService(const CSimService&) = delete;
    CSimService& operator=(const CSimService&) = delete;
    ~CSimService() { Stop(); }

    static QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }
    static QString CaPath() { return ProgramFolder() + QStringLiteral("/sim-ca/ca.crt"); }
    static QString DefaultFixture() { return ProgramFolder() + QStringLiteral("/sim-fixtures/default.json"); }

    // bUntrusted: serve with a self-signed certificate that the test CA did not issue.
    bool Start(const QString& strFixture = DefaultFixture(), bool bUntrusted = false) {
        if (!m_dir.isValid()) {
            return false;
        }
        m_strBaseConfig = QString::fromLocal8Bit(qgetenv("LUMADESK_CONFIG"));
        const QString strPortFile = m_dir.filePath(QStringLiteral("port"));
        QStringList listArgs{QStringLiteral("--port-file"), strPortFile, QStringLiteral("--fixture"), strFixture,
                             QStringLiteral("--exit-with-parent")};
        if (!m_strBaseConfig.isEmpty()) {
            listArgs << QStringLiteral("--config") << m_strBaseConfig;
        }
        if (bUntrusted) {
            const QString strCa = ProgramFolder() + QStringLiteral("/sim-ca/");
            listArgs << QStringLiteral("--cert") << strCa + QStringLiteral("untrusted.crt") << QStringLiteral("--key")
                     << strCa + QStringLiteral("untrusted.key");
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        globalEndWithTest(m_process);
        m_process.start(ProgramFolder() + QStringLiteral("/lumadesk-sim-service"), listArgs);
        if (!m_process.waitForStarted(5000)) {
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QFile file(strPortFile);
            if (file.open(QIODevice::ReadOnly)) {
                m_iPort = file.readAll().trimmed().toInt();
                break;
            }
            QThread::msleep(20);
        }
        if (m_iPort <= 0) {
            return false;
        }
        // Answers once its handshake works; a server with the untrusted certificate is checked against it.
        m_bUntrusted = bUntrusted;
        while (!deadline.hasExpired()) {
            int iStatus = 0;
            Call("GET", "/_control/ping", QByteArray(), &iStatus);
            if (iStatus == 200) {
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

    // Talks to a service that runs already (started by another process) on the given port; it is left
    // running at the end. False when it does not answer.
    bool Join(int iPort) {
        m_iPort = iPort;
        int iStatus = 0;
        Call("GET", "/_control/ping", QByteArray(), &iStatus);
        return iStatus == 200;
    }

    void Stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
    }

    int Port() const { return m_iPort; }
    // The service's process id (0 when this object did not start it).
    qint64 ProcessId() const { return m_process.processId(); }
    QString Origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_iPort); }
    // The API base address of a region prefix ("us", "eu", "asia").
    QString ApiBase(const QString& strRegion = QStringLiteral("us")) const { return Origin() + '/' + strRegion; }

    // Writes a client.conf (the build's, with every server address moved to this service, its test CA as the
    // extra bundle and, when given, the transfer timeout) and points LUMADESK_CONFIG at it.
    QString WriteClientConfig(int iTransferTimeoutMs = 0) {
        QFile base(m_strBaseConfig);
        if (!base.open(QIODevice::ReadOnly)) {
            return QString();
        }
        QString strText = QString::fromUtf8(base.readAll());
        strText.replace(QStringLiteral("https://127.0.0.1:18443"), Origin());
        strText.replace(QRegularExpression(QStringLiteral("^ExtraCaBundle=.*$"), QRegularExpression::MultilineOption),
                        QStringLiteral("ExtraCaBundle=") + CaPath());
        if (iTransferTimeoutMs > 0) {
            strText.replace(
                QRegularExpression(QStringLiteral("^TransferTimeoutMs=.*$"), QRegularExpression::MultilineOption),
                QStringLiteral("TransferTimeoutMs=%1").arg(iTransferTimeoutMs));
        }
        const QString strPath = m_dir.filePath(QStringLiteral("client.conf"));
        QFile file(strPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(strText.toUtf8()) < 0) {
            return QString();
        }
        file.close();
        qputenv("LUMADESK_CONFIG", QFile::encodeName(strPath));
        return strPath;
    }

    // The control API (see sim/README.md).
    bool Inject(const QJsonObject& injection) { return Control("POST", "/_control/inject", injection); }
    bool ClearInjections() { return Control("DELETE", "/_control/inject"); }
    bool ClearRequests() { return Control("DELETE", "/_control/requests"); }
    bool SetSection(const QString& strName, const QJsonValue& value) {
        const QByteArray body =
            value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
        int iStatus = 0;
        Call("PUT", "/_control/state/" + strName.toUtf8(), body, &iStatus);
        return iStatus == 200;
    }
    QJsonValue Section(const QString& strName) {
        return QJsonDocument::fromJson(Call("GET", "/_control/state/" + strName.toUtf8())).object().value(strName);
    }
    // Leaves the sign-in advert (position 5) out of the adverts: after a sign-in its modal popup holds the
    // window for five seconds, which tests of other pages do not want.
    bool DropSignInAdvert() {
        QJsonArray ads;
        for (const QJsonValue& ad : Section(QStringLiteral("ads")).toArray()) {
            if (ad[QStringLiteral("position")].toInt() != 5) {
                ads.append(ad);
            }
        }
        return SetSection(QStringLiteral("ads"), ads);
    }
    // The phone's part of a purchase: opens the payment address that the client's QR code holds (the code's
    // text), then confirms the order paid. "" when the service took both; else what the phone met, with the
    // service's answers.
    QString PayLikePhone(const QByteArray& codeText, const QString& strOrderCode) {
        if (codeText.isEmpty()) {
            return QStringLiteral("the QR code reads as nothing");
        }
        const QUrl url(QString::fromLatin1(codeText));
        int iStatus = 0;
        const QByteArray scanned =
            Call("GET", url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), QByteArray(), &iStatus);
        if (iStatus != 200) {
            return QStringLiteral("the payment address %1 answered %2: %3")
                .arg(QString::fromLatin1(codeText))
                .arg(iStatus)
                .arg(QString::fromUtf8(scanned));
        }
        const QByteArray confirmed =
            Call("POST", "/_control/payment/confirm",
                 QJsonDocument(QJsonObject{{"order_code", strOrderCode}}).toJson(), &iStatus);
        if (iStatus != 200) {
            return QStringLiteral("the payment of order %1 was not confirmed (%2: %3); the payment address %4 "
                                  "had answered %5")
                .arg(strOrderCode)
                .arg(iStatus)
                .arg(QString::fromUtf8(confirmed), QString::fromLatin1(codeText), QString::fromUtf8(scanned));
        }
        return QString();
    }
    // Every request the service received (oldest first), or those of one path: objects with "method",
    // "path", "query" (raw, as sent), "headers", "body" and "signature" ("none", "good", "bad").
    QJsonArray Requests(const QString& strPath = QString()) {
        const QByteArray query = strPath.isEmpty() ? QByteArray() : "?path=" + QUrl::toPercentEncoding(strPath);
        return QJsonDocument::fromJson(Call("GET", "/_control/requests" + query)).array();
    }
    // Waits until the service has received a request of the path, for at most the time given, counted in wall
    // time: QTRY_VERIFY counts its steps, not the time each look at the service takes, so around calls that
    // take long (a service that does not answer: up to kCallTimeoutMs each) it would wait far past its bound.
    bool WaitForRequest(const QString& strPath, int iTimeoutMs) {
        const QDeadlineTimer deadline(iTimeoutMs);
        while (Requests(strPath).isEmpty()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QTest::qWait(int(qMin<qint64>(50, deadline.remainingTime())));
        }
        return true;
    }

    // The most one call takes, handshake and reply together.
    static constexpr int kCallTimeoutMs = 30000;

    // One HTTP/1.1 exchange over TLS, blocking, verified against the test CA; the body, and the status
    // (0 when there was no answer, or no whole answer within kCallTimeoutMs).
    QByteArray Call(const QByteArray& method, const QByteArray& target, const QByteArray& body = QByteArray(),
                    int* pStatus = nullptr) {
        if (pStatus) {
            *pStatus = 0;
        }
        QSslSocket socket;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // A server with the self-signed certificate is reached by trusting exactly that certificate.
        configuration.setCaCertificates(QSslCertificate::fromPath(
            m_bUntrusted ? ProgramFolder() + QStringLiteral("/sim-ca/untrusted.crt") : CaPath()));
        socket.setSslConfiguration(configuration);
        // The whole exchange has one bound, generous: on a busy machine the handshake, or the time from sending a
        // body of megabytes to the reply's first bytes (the service reads and parses it all first), takes seconds.
        // A service that stopped answering so fails the call, and the test's wait, in bounded time.
        const QDeadlineTimer deadline(kCallTimeoutMs);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(m_iPort), QStringLiteral("127.0.0.1"));
        if (!socket.waitForEncrypted(int(deadline.remainingTime()))) {
            return QByteArray();
        }
        QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        socket.write(request + body);
        QByteArray response;
        while (!deadline.hasExpired() &&
               (socket.waitForReadyRead(int(deadline.remainingTime())) || socket.bytesAvailable() > 0)) {
            response += socket.readAll();
        }
        if (socket.state() != QAbstractSocket::UnconnectedState) {
            return QByteArray();  // the reply did not end within the call's time
        }
        const int iHeaderEnd = response.indexOf("\r\n\r\n");
        if (iHeaderEnd < 0) {
            return QByteArray();
        }
        if (pStatus) {
            *pStatus = response.mid(9, 3).toInt();
        }
        return response.mid(iHeaderEnd + 4);
    }

private:
    bool Control(const QByteArray& method, const QByteArray& target, const QJsonObject& body = QJsonObject()) {
        int iStatus = 0;
        Call(method, target, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(), &iStatus);
        return iStatus == 200;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_strBaseConfig;
    int m_iPort = 0;
    bool m_bUntrusted = false;
};

// A second account of the service: the fixture's first account under another user id, e-mail, password,
// token and secret, named "Second" and without a photo. Appended to the fixture's "accounts" section.
inline QJsonObject globalSecondSimAccount(const QJsonArray& accounts, qint64 llUserId, const QString& strEmail,
                                          const QString& strPassword) {
    QJsonObject second = accounts.first().toObject();
    second["userid"] = llUserId;
    second["email"] = strEmail;
    second["password"] = strPassword;
    second["name"] = "Second";
    second["img"] = "";
    second["token"] = QStringLiteral("tk-second-%1").arg(llUserId);
    second["token_secret"] = QStringLiteral("ts-second-%1").arg(llUserId);
    return second;
}

// The fixture's times are relative to now ("10 minutes ago", "yesterday at 18:20") and the client shows
// days: a run shortly after midnight would find "10 minutes ago" yesterday. A test program that uses the
// service therefore keeps local time a little after noon whatever the hour, from its start (before a test
// reads the time) and for every program it starts: the time zone is set to the offset from UTC that makes it
// so.
inline bool globalKeepLocalTimeNearNoon() {
    const int iAheadOfUtc = 12 - QDateTime::currentDateTimeUtc().time().hour();  // -11 .. 12 hours
    // POSIX writes the offset to add to local time to reach UTC: "LMD-3" is three hours ahead.
    qputenv("TZ", QStringLiteral("LMD%1%2").arg(iAheadOfUtc > 0 ? "-" : "+").arg(qAbs(iAheadOfUtc)).toLatin1());
    tzset();
    return true;
}
inline const bool g_bLocalTimeNearNoon = globalKeepLocalTimeNearNoon();
