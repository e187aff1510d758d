// The update check's reply as the update logic reads it: what it logs for a reply it cannot use.

#include <QTemporaryDir>
#include <QTest>

#include "LogLines.h"
#include "LogicUpdate.h"
#include "log/QZLog.h"

class TestLogicUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir m_logDir;

private slots:
    void initTestCase() {
        QVERIFY(m_logDir.isValid());
        LogInit(m_logDir.path().toStdWString());
    }

    // Each refused reply leaves one line, in English as the whole log is.
    void refusedReplyIsLogged_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        const QString strSource = "[ERROR] checkupdate.log CLogicUpdate::DealResultUpgrade: ";
        QTest::newRow("not JSON") << QByteArray("<html>")
                                  << strSource + "lpRoot == NULL(DEF_UPDATE_HTTPURL_TYPE_upgrade)";
        QTest::newRow("no code") << QByteArray(R"({"data":{}})") << strSource + "get code fail";
        QTest::newRow("another code") << QByteArray(R"({"code":40001})") << strSource + "code!=20000(40001)";
    }
    void refusedReplyIsLogged() {
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        const QString strLog = m_logDir.filePath("checkupdate.log");
        const int iBefore = globalCountLoggedLines(strLog, line);
        STRU_UPDATE_OFFER offer;
        QVERIFY(!CLogicUpdate::ReadUpgradeReply(body, &offer));
        QCOMPARE(globalCountLoggedLines(strLog, line), iBefore + 1);
    }
};

QTEST_GUILESS_MAIN(TestLogicUpdate)
#include "tst_logicupdate.moc"
