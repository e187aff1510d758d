// A held reading of the client's TLS trust (the program's start holds it until its window is painted):
// nothing reads the trust while it is held and the reports asked for meanwhile wait; the reading starts
// when it is released, or at once for a caller that needs the trust before that, which never waits on a
// release that has not come. The trust is read once per process, so each way of starting it is its own
// test program (TRUST_HELD_STARTED_BY_CALLER picks the caller's). The extra bundle is a pipe: while nothing
// has it open for reading, opening it to write without blocking fails.

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <future>

#include "AnalyticsSink.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"
#include "TrustBundlePipe.h"
#include "http/ClientTls.h"

namespace {

// Whether the reading has the pipe open.
bool PipeHasReader(const QString& strPipe) {
    const int fd = ::open(QFile::encodeName(strPipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// Waits for the reading to open the pipe without running the event loop, where the held reading's
// latest start would fire: only the release or the caller can start it here.
bool WaitForReader(const QString& strPipe) {
    QDeadlineTimer deadline(10000);
    while (!PipeHasReader(strPipe)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

}  // namespace

class TestTrustHeld : public QObject {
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

    void heldReadingStarts() {
        globalStartLoadingClientTls(ClientTlsStart::Held);
        QObject context;
        QStringList listRan;
        globalWhenClientTlsReady(&context, [&] { listRan << QStringLiteral("first"); });
        CQZClientDAMgr::Instance()->SendAppLaunch();
        globalWhenClientTlsReady(&context, [&] { listRan << QStringLiteral("second"); });
        QCoreApplication::processEvents();
        QVERIFY(listRan.isEmpty());
        QVERIFY(!PipeHasReader(m_strPipe));
        QVERIFY(SinkRecords(m_sim).isEmpty());

#ifdef TRUST_HELD_STARTED_BY_CALLER
        // A caller on another thread that needs the trust starts the reading and gets the whole trust.
        std::future<QSslConfiguration> caller =
            std::async(std::launch::async, [] { return globalMakeClientSslConfiguration(); });
        const bool bStartedByCaller = WaitForReader(m_strPipe);
        if (!bStartedByCaller && (globalReleaseClientTlsLoading(), WaitForReader(m_strPipe))) {
            globalFeedTrustPipe(m_strPipe);  // so that the waiting caller ends with the test
        }
        QVERIFY(bStartedByCaller);
#else
        globalReleaseClientTlsLoading();
        QVERIFY(WaitForReader(m_strPipe));
        QVERIFY(listRan.isEmpty());
#endif
        const QByteArray pem = globalFeedTrustPipe(m_strPipe);
        QVERIFY(!pem.isEmpty());
        // Reading the system's authorities takes a good while on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(listRan, (QStringList{QStringLiteral("first"), QStringLiteral("second")}), 30000);
        // The report leaves once the trust is ready; on a busy machine its TLS connection to the service can
        // take a good while to be made and answered.
        QTRY_COMPARE_WITH_TIMEOUT(SinkEvents(SinkRecords(m_sim)), QStringList{QStringLiteral("AppLaunch:")}, 60000);
        const QSslConfiguration configuration = globalMakeClientSslConfiguration();
        QVERIFY(configuration.caCertificates().contains(QSslCertificate::fromData(pem).value(0)));
#ifdef TRUST_HELD_STARTED_BY_CALLER
        QCOMPARE(caller.get().caCertificates(), configuration.caCertificates());
#endif
    }
};

QTEST_MAIN(TestTrustHeld)
#include "tst_trustheld.moc"
