// The client's TLS trust read on a thread of its own at start-up: nothing goes out, and nobody is handed a
// configuration, before the reading is complete; the reports asked for meanwhile then leave, verified, in
// the order they were asked for, on the GUI thread. The extra bundle is a pipe here, so the reading stays
// open until the test writes the authority into it. The system's part of the trust is read from OpenSSL's
// bundle file.

#include <QFile>
#include <QThread>
#include <QtTest>

#include <future>

#include "AnalyticsSink.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"
#include "TrustBundlePipe.h"
#include "http/ClientTls.h"

class TestTrustLoad : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;
    QTemporaryDir m_dir;
    QString m_strPipe;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_sim.Start());
        m_strPipe = globalUsePipeAsTrustBundle(m_sim, m_dir);
        QVERIFY(!m_strPipe.isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
    }

    void nothingLeavesBeforeTheTrustIsRead() {
        globalStartLoadingClientTls();
        QObject context;
        auto* pGone = new QObject;
        QStringList listRan;
        QList<QThread*> listThreads;
        globalWhenClientTlsReady(&context, [&] {
            listRan << QStringLiteral("first");
            listThreads << QThread::currentThread();
        });
        globalWhenClientTlsReady(pGone, [&] { listRan << QStringLiteral("gone"); });
        CQZClientDAMgr::Instance()->SendAppLaunch();
        globalWhenClientTlsReady(&context, [&] {
            listRan << QStringLiteral("second");
            listThreads << QThread::currentThread();
        });
        delete pGone;
        // Another thread asking for the configuration waits for the reading as well.
        std::future<QSslConfiguration> other =
            std::async(std::launch::async, [] { return globalMakeClientSslConfiguration(); });
        QCoreApplication::processEvents();
        QVERIFY(listRan.isEmpty());
        QCOMPARE(other.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        QVERIFY(SinkRecords(m_sim).isEmpty());

        const QByteArray pem = globalFeedTrustPipe(m_strPipe);
        QVERIFY(!pem.isEmpty());

        // Reading the system's authorities takes a good while on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(listRan, (QStringList{QStringLiteral("first"), QStringLiteral("second")}), 30000);
        QCOMPARE(listThreads, (QList<QThread*>{qApp->thread(), qApp->thread()}));
        // The waiting thread got the whole trust: the bundle's authority besides the system's, peers verified.
        const QSslConfiguration configuration = other.get();
        const QSslCertificate authority = QSslCertificate::fromData(pem).value(0);
        QVERIFY(!authority.isNull());
        QVERIFY(configuration.caCertificates().contains(authority));
        QVERIFY(configuration.caCertificates().size() > 1);
        QCOMPARE(configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
        // The launch report, asked for during the reading, reached the service over the verified connection.
        QTRY_COMPARE_WITH_TIMEOUT(SinkEvents(SinkRecords(m_sim)), QStringList{QStringLiteral("AppLaunch:")}, 60000);

        // Once read, a call runs at once.
        bool bAtOnce = false;
        globalWhenClientTlsReady(&context, [&] { bAtOnce = true; });
        QVERIFY(bAtOnce);
    }

    // The system's authorities come from the file OpenSSL names, each once; without a readable file holding
    // any, from Qt's scan of the system's folders.
    void systemAuthorities_data() {
        QTest::addColumn<QByteArray>("content");  // of the file SSL_CERT_FILE names; "-" no such file
        QTest::addColumn<bool>("fromFile");
        QFile ca(CSimService::CaPath());
        QVERIFY(ca.open(QIODevice::ReadOnly));
        QTest::newRow("bundle file") << ca.readAll() << true;
        QTest::newRow("no such file") << QByteArray("-") << false;
        QTest::newRow("no certificate in it") << QByteArray("not a certificate\n") << false;
    }
    void systemAuthorities() {
        QFETCH(QByteArray, content);
        QFETCH(bool, fromFile);
        const QString strFile = m_dir.filePath(QStringLiteral("system.pem"));
        QFile::remove(strFile);
        if (content != "-") {
            QFile file(strFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        qputenv("SSL_CERT_FILE", QFile::encodeName(strFile));
        const QList<QSslCertificate> listCa = globalReadSystemAuthorities();
        qunsetenv("SSL_CERT_FILE");
        if (fromFile) {
            QCOMPARE(listCa, QSslCertificate::fromData(content, QSsl::Pem));
        } else {
            QVERIFY(!listCa.isEmpty());
            QCOMPARE(listCa, QSslConfiguration::systemCaCertificates());
        }
    }
};

QTEST_MAIN(TestTrustLoad)
#include "tst_trustload.moc"
