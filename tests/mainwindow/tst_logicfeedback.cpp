// The feedback sender against the simulated service: the signed address request ("file_ext" signed
// unencoded), the exact body with and without the log, exactly the last 30720 bytes of a long log, and
// the results the main frame receives for a refused address request, a failed or redirected upload, an
// upload whose connection closes (not sent again) and an upload address that is not https; a log that is not
// the client's own file is not sent.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "DatBytes.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LogLines.h"
#include "LogicFeedBack.h"
#include "PlainHttpServer.h"
#include "PlantedEntry.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "StartupGlobals.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {}  // namespace

class TestLogicFeedBack : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CFakeInterfaceMgr m_registry;
    CRecordingUIMainFrame m_mainFrame;
    // The client's logging, apart from the log the feedback sends.
    QTemporaryDir m_logDir;

    QString LastBody() {
        const QJsonArray uploads = m_sim.Section("feedback_uploads").toArray();
        return uploads.isEmpty() ? QString() : uploads.last().toObject().value("body").toString();
    }

private slots:
    void initTestCase() {
        LogInit(QDir::toNativeSeparators(m_logDir.path()).toStdWString());
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(2000).isEmpty());
        g_strApiBaseUrl = m_sim.ApiBase();
        // The demo account of the service, so that the signature can be checked.
        STRU_USER_INFO user;
        user.userid = 1000001;
        user.token = L"tk-demo-7f41c2d98e5a4b36";
        user.token_secret = L"ts-demo-0c9e2b7a51d84f63";
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        m_registry.Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &m_mainFrame);
    }

    void init() {
        m_sim.ClearInjections();
        m_sim.ClearRequests();
        m_mainFrame.ClearCalls();
    }

    void bodyWithLogTail() {
        // A log of 100000 bytes whose last 30720 are recognisable.
        QFile log(globalGetLogsDir() + "NimboLumadeskIntl.log");
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray head(100000 - 30720, 'h');
        QByteArray tail;
        for (int i = 0; tail.size() < 30720; ++i) {
            tail += QByteArray::number(i % 10);
        }
        log.write(head + tail);
        log.close();
        QCOMPARE(CLogicFeedBack::ReadClientLog(), QString::fromLatin1(tail));

        CLogicFeedBack logic;
        logic.SendGetUploadLogUrl("Two words", "me.you-1@x.test", true);
        QTRY_COMPARE(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(1)"});
        const QJsonObject request = m_sim.Requests("/us/v3/devices/upload_log")[0].toObject();
        QCOMPARE(request.value("signature").toString(), QString("good"));
        QVERIFY(
            request.value("query").toString().startsWith("seq=1&userid=1000001&file_ext=pc_me.you-1%40x.test&hmac="));
        const QString body = LastBody();
        QVERIFY(body.startsWith("ClientVer=" + globalGetClientVersion() + "\nActiveProcessorMask="));
        QVERIFY(body.endsWith("\nuserid=1000001\nAdvice=Two words\nContact=me.you-1@x.test\nClientLog=\n" +
                              QString::fromLatin1(tail)));
    }

    // Just after the log was set aside, the tail is made of the old file's end and the new file.
    void tailAcrossASetAsideLog() {
        const QString path = globalGetLogsDir() + "NimboLumadeskIntl.log";
        QFile old(path + ".1");
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QByteArray(50000, 'o') + QByteArray(30000, 'p'));
        old.close();
        QFile current(path);
        QVERIFY(current.open(QIODevice::WriteOnly | QIODevice::Truncate));
        current.write(QByteArray(720, 'n'));
        current.close();
        QCOMPARE(CLogicFeedBack::ReadClientLog(), QString(30000, 'p') + QString(720, 'n'));
        QVERIFY(QFile::remove(path + ".1"));
    }

    // Only the client's own log is sent: a link, a second name of a file elsewhere or a FIFO in the place of
    // the log or of the log set aside before it is set aside unread, and what it leads to stays where it is.
    void logThatIsNoFileIsNotSent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        for (const char* szName : {"NimboLumadeskIntl.log", "NimboLumadeskIntl.log.1"}) {
            for (const char* szKind : {"link", "hard link", "FIFO"}) {
                QTest::addRow("%s at %s", szKind, szName) << QString(szName) << QString(szKind);
            }
        }
    }
    void logThatIsNoFileIsNotSent() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const QString strPath = globalGetLogsDir() + name;
        QFile::remove(globalGetLogsDir() + "NimboLumadeskIntl.log");
        QFile::remove(globalGetLogsDir() + "NimboLumadeskIntl.log.1");
        QTemporaryDir outside(qEnvironmentVariable("HOME") + "/outside-XXXXXX");
        CPlantedEntry planted;
        QVERIFY(planted.Plant(kind, strPath, outside.path(), [](const QString& strTarget) {
            QFile secret(strTarget);
            return secret.open(QIODevice::WriteOnly) && secret.write("SECRET OF ANOTHER PROGRAM") > 0;
        }));
        QString strSent;
        QVERIFY2(testReturnsInTime([&] { strSent = CLogicFeedBack::ReadClientLog(); }, {strPath}),
                 "waited on the FIFO");
        QVERIFY2(!strSent.contains("SECRET"), qPrintable(strSent));
        QVERIFY(planted.KeptAside());
        QVERIFY(planted.OutsideUnchanged());
        for (const QString& strAside : testSetAsideBeside(strPath)) {
            QVERIFY(QFile::remove(globalGetLogsDir() + strAside));
        }
    }

    void bodyWithoutLog() {
        CLogicFeedBack logic;
        logic.SendGetUploadLogUrl("Q", "c@d.test", false);
        QTRY_COMPARE(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(1)"});
        QVERIFY(LastBody().endsWith("\nuserid=1000001\nAdvice=Q\nContact=c@d.test\n"));
    }

    void failures_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::newRow("code other than 20000")
            << QJsonObject{{"path", "/us/v3/devices/upload_log"}, {"json", QJsonObject{{"code", "20300"}}}};
        QTest::newRow("no uploadUrl") << QJsonObject{{"path", "/us/v3/devices/upload_log"},
                                                     {"json", QJsonObject{{"code", "20000"}}}};
        QTest::newRow("not JSON") << QJsonObject{{"path", "/us/v3/devices/upload_log"}, {"body", "<html>"}};
        QTest::newRow("address request stalls")
            << QJsonObject{{"path", "/us/v3/devices/upload_log"}, {"delay_ms", 4000}};
        QTest::newRow("upload fails") << QJsonObject{{"path", "/upload/feedback/.*"}, {"status", 500}};
        // A redirect is not followed, and stores nothing, whatever its body says.
        QTest::newRow("address request redirected")
            << QJsonObject{{"path", "/us/v3/devices/upload_log"},
                           {"status", 302},
                           {"headers", QJsonObject{{"Location", "http://127.0.0.1:9/us/v3/devices/upload_log"}}},
                           {"json", QJsonObject{{"code", "20000"}, {"uploadUrl", "https://127.0.0.1:9/upload"}}}};
        QTest::newRow("upload redirected")
            << QJsonObject{{"path", "/upload/feedback/.*"},
                           {"status", 302},
                           {"headers", QJsonObject{{"Location", "http://127.0.0.1:9/upload"}}},
                           {"body", "stored"}};
        QTest::newRow("upload answered 304") << QJsonObject{{"path", "/upload/feedback/.*"}, {"status", 304}};
    }
    void failures() {
        QFETCH(QJsonObject, injection);
        if (injection.value("path").toString().startsWith("/upload/")) {
            // The next upload address is the next entry's.
            const int next = m_sim.Section("feedback_uploads").toArray().size() + 1;
            injection.insert("path", QString("/upload/feedback/%1").arg(next));
        }
        QVERIFY(m_sim.Inject(injection));
        CLogicFeedBack logic;
        logic.SendGetUploadLogUrl("Q", "c@d.test", false);
        QTRY_COMPARE_WITH_TIMEOUT(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(0)"}, 10000);
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(0)"});
    }

    // Every success status of the upload is a success.
    void uploadSuccessStatuses_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
        QTest::newRow("204") << 204;
    }
    void uploadSuccessStatuses() {
        QFETCH(int, status);
        const int next = m_sim.Section("feedback_uploads").toArray().size() + 1;
        QVERIFY(m_sim.Inject({{"path", QString("/upload/feedback/%1").arg(next)}, {"status", status}}));
        CLogicFeedBack logic;
        logic.SendGetUploadLogUrl("Q", "c@d.test", false);
        QTRY_COMPARE_WITH_TIMEOUT(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(1)"}, 10000);
    }

    // An upload whose connection closes before any answer may have been stored: it is not sent again, and
    // the user is told it failed. The address request before it is a read and goes once more.
    void resetUploadIsNotRepeated() {
        const int next = m_sim.Section("feedback_uploads").toArray().size() + 1;
        const QString uploadPath = QString("/upload/feedback/%1").arg(next);
        QVERIFY(m_sim.Inject({{"path", uploadPath}, {"reset", true}}));
        CLogicFeedBack logic;
        logic.SendGetUploadLogUrl("Q", "c@d.test", false);
        QTRY_COMPARE_WITH_TIMEOUT(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(0)"}, 10000);
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_sim.Requests(uploadPath).size(), 1);
        QCOMPARE(m_sim.Requests("/us/v3/devices/upload_log").size(), 1);
    }

    // The upload address of the reply goes nowhere but https: a local file stays as it was, a plain http
    // server receives nothing, and the user is told the feedback failed. The feedback itself refuses the
    // address, before any request is made of it (the HTTP manager would refuse most of these too, with the
    // same result for the user).
    void uploadAddressOnlyHttps_data() {
        QTest::addColumn<QString>("address");  // FILE: a local file; PLAIN: a listening plain-http server
        QTest::newRow("local file") << "FILE";
        QTest::newRow("plain http") << "PLAIN";
        QTest::newRow("no host") << "https:///upload";
        QTest::newRow("data") << "data:text/plain,x";
    }
    void uploadAddressOnlyHttps() {
        QFETCH(QString, address);
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        QTemporaryDir dir;
        const QString file = dir.filePath("victim.txt");
        QVERIFY(writeWholeFile(file, "keep me"));
        const QString url = address == "FILE"    ? QUrl::fromLocalFile(file).toString()
                            : address == "PLAIN" ? plain.Url("/upload")
                                                 : address;
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v3/devices/upload_log"},
                                         {"json", QJsonObject{{"code", "20000"}, {"uploadUrl", url}}}}));
        const QString log = m_logDir.filePath("NetworkLogic.log");
        const int refused = globalCountLoggedLines(log, "refused an upload address");
        CLogicFeedBack logic;
        logic.SendGetUploadLogUrl("Q", "c@d.test", true);
        QTRY_COMPARE(m_mainFrame.Calls(), QStringList{"OnFeedBackResult(0)"});
        QTRY_COMPARE(globalCountLoggedLines(log, "refused an upload address"), refused + 1);
        QCOMPARE(readWholeFile(file), QByteArray("keep me"));
        QCOMPARE(plain.Connections(), 0);
    }

    void contactRule_data() {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("valid");
        QTest::newRow("address") << "a.b-c_d@e.test" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("colon") << "a:b" << false;
        QTest::newRow("less than") << "a<b" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void contactRule() {
        QFETCH(QString, contact);
        QFETCH(bool, valid);
        QCOMPARE(globalIsValidFeedbackContact(contact), valid);
    }
};

QTEST_MAIN(TestLogicFeedBack)
#include "tst_logicfeedback.moc"
