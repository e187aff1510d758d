#pragma once
// The client program's main window on the X display, found with xdotool by the program's process id and
// the window's title.

#include <QProcess>
#include <QStringList>
#include <QTest>

inline QString globalTestXdotool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    xdotool.waitForFinished(10000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

// The id of the client's visible main window, or "" while it has none. A client that has ended has no
// process id (0), which xdotool would take for any window of the title: it has no window.
inline QString globalTestVisibleClientWindow(const QProcess& client) {
    if (client.state() != QProcess::Running || client.processId() <= 0) {
        return QString();
    }
    return globalTestXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(client.processId()), QStringLiteral("--name"),
                              QStringLiteral("^Nimbo Home Camera$")})
        .section(QLatin1Char('\n'), 0, 0);
}

// Waits for the client's main window to be visible and answers its id, or "" when it was not within
// iTimeoutMs. A window manager taking a new window over may hide it for a moment, so the answer is the look
// that saw the window, never a second look after it.
inline QString globalTestWaitVisibleClientWindow(const QProcess& client, int iTimeoutMs) {
    QString window;
    const bool bSeen = QTest::qWaitFor(
        [&] {
            window = globalTestVisibleClientWindow(client);
            return !window.isEmpty();
        },
        iTimeoutMs);
    return bSeen ? window : QString();
}
