#pragma once
// The client's windows on the X display: the client program's main window, found with xdotool by the
// program's process id and the window's title; where the X server has a window; the places a window was
// moved to.

#include <qwindowdefs.h>
#include <QEvent>
#include <QList>
#include <QMoveEvent>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// How long a test waits for what the client gives itself no time for (its window after a start, what it does
// by itself right after): as long as the test function may run (QTEST_FUNCTION_TIMEOUT, which the suite's
// time sets, else Qt's five minutes), less a minute for the rest of the function. A busy machine then slows a
// row down instead of failing it, and a client that never gets there still fails the row with its message.
inline int globalTestClientStartLimitMs() {
    const int iFunctionMs = qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")
                                ? qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT")
                                : 300000;
    return qMax(60000, iFunctionMs - 60000);
}

inline QString globalTestXdotool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    xdotool.waitForFinished(10000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

// Where the X server has the window (its top left corner on the screen and its size).
inline QRect globalTestScreenRect(WId window) {
    const QString strShell =
        globalTestXdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    auto value = [&strShell](const char* szName) {
        return strShell.section(QLatin1String(szName) + QLatin1Char('='), 1).section(QLatin1Char('\n'), 0, 0).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

// The places a window was moved to, in order, while the log lives.
class CMoveLog : public QObject {
public:
    explicit CMoveLog(QObject* pWindow) { pWindow->installEventFilter(this); }
    QList<QPoint> m_listPlaces;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Move) {
            m_listPlaces << static_cast<QMoveEvent*>(pEvent)->pos();
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// The id of a visible window of the client with the title given, or "" while it has none. A client that has
// ended has no process id (0), which xdotool would take for any window of the title: it has no window. Both
// conditions must hold (xdotool's search takes a window that meets either by default).
inline QString globalTestVisibleClientWindowNamed(const QProcess& client, const QString& strTitle) {
    if (client.state() != QProcess::Running || client.processId() <= 0) {
        return QString();
    }
    return globalTestXdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(client.processId()), QStringLiteral("--name"),
                              QLatin1Char('^') + QRegularExpression::escape(strTitle) + QLatin1Char('$')})
        .section(QLatin1Char('\n'), 0, 0);
}

// The id of the client's visible main window, or "" while it has none.
inline QString globalTestVisibleClientWindow(const QProcess& client) {
    return globalTestVisibleClientWindowNamed(client, QStringLiteral("Nimbo Home Camera"));
}

// Waits for a window of the client with the title given to be visible and answers its id, or "" when it was
// not within iTimeoutMs. A window manager taking a new window over may hide it for a moment, so the answer is
// the look that saw the window, never a second look after it (as QTRY_VERIFY would take).
inline QString globalTestWaitVisibleClientWindowNamed(const QProcess& client, const QString& strTitle, int iTimeoutMs) {
    QString window;
    const bool bSeen = QTest::qWaitFor(
        [&] {
            window = globalTestVisibleClientWindowNamed(client, strTitle);
            return !window.isEmpty();
        },
        iTimeoutMs);
    return bSeen ? window : QString();
}

// Waits for the client's main window to be visible and answers its id, or "" when it was not within
// iTimeoutMs.
inline QString globalTestWaitVisibleClientWindow(const QProcess& client, int iTimeoutMs) {
    return globalTestWaitVisibleClientWindowNamed(client, QStringLiteral("Nimbo Home Camera"), iTimeoutMs);
}

// Drives the client's window with the driver given (tests/support/drive_window.py <action> <pid>, for at most
// iTimeoutMs); empty when the driver got through, else what it said. Events are handled meanwhile.
inline QString globalTestDriveWindow(const QString& strDriver, const QString& strAction, qint64 i64Pid,
                                     int iTimeoutMs) {
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(QStringLiteral("/usr/bin/python3"), {strDriver, strAction, QString::number(i64Pid)});
    if (!QTest::qWaitFor([&driver] { return driver.state() == QProcess::NotRunning; }, iTimeoutMs)) {
        driver.kill();
        driver.waitForFinished(5000);
    }
    const QString strOutput = QString::fromLocal8Bit(driver.readAll());
    return strOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(QStringLiteral("READY")) ? QString()
                                                                                                    : strOutput;
}
