// A held reading of the client's TLS trust (the program's start holds it until its window is painted):
// nothing reads the trust while it is held and the reports asked for meanwhile wait; the reading starts
// when it is released, or at once for a caller that needs the trust before that, which never waits on a
// release that has not come. The trust is read once per process, so each way of starting it is its own
// test program (TRUST_HELD_STARTED_BY_CALLER picks the caller's). The extra bundle is a pipe: while nothing
// has it open for reading, opening it to write without blocking fails; and a reading that finds it empty with
// no writer left reads an empty bundle, so the write end that finds the reading stays open until it is fed.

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

// The pipe's write end, -1 while nothing has the pipe open for reading.
int OpenWriteEnd(const QString& strPipe) {
    return ::open(QFile::encodeName(strPipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

// Whether the reading has the pipe open.
bool PipeHasReader(const QString& strPipe) {
    const int fd = OpenWriteEnd(strPipe);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// Waits for the reading to open the pipe without running the event loop, where the held reading's
// latest start would fire: only the release or the caller can start it here. The write end that found
// the reading is kept open in pWriteEnd: closed before the pipe is fed, it would end the reading with an
// empty bundle.
bool WaitForReader(const QString& strPipe, QFile* pWriteEnd) {
    QDeadlineTimer deadline(10000);
    int fd = -1;
    while ((fd = OpenWriteEnd(strPipe)) < 0) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return pWriteEnd->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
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
        // Closed before the caller's future, whose end waits for the reading's.
        QFile writeEnd;
        const bool bStartedByCaller = WaitForReader(m_strPipe, &writeEnd);
        if (!bStartedByCaller && (globalReleaseClientTlsLoading(), WaitForReader(m_strPipe, &writeEnd))) {
            globalFeedTrustPipe(m_strPipe);  // so that the waiting caller ends with the test
        }
        QVERIFY(bStartedByCaller);
#else
        QFile writeEnd;
        globalReleaseClientTlsLoading();
        QVERIFY(WaitForReader(m_strPipe, &writeEnd));
        QVERIFY(listRan.isEmpty());
#endif
        const QByteArray pem = globalFeedTrustPipe(m_strPipe);
        writeEnd.close();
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
