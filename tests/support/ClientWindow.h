#pragma once
// The client program's main window on the X display, found with xdotool by the program's process id and
// the window's title.

#include <QProcess>
#include <QStringList>

inline QString globalTestXdotool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    xdotool.waitForFinished(10000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

// The id of the client's visible main window, or "" while it has none.
inline QString globalTestVisibleClientWindow(const QProcess& client) {
    return globalTestXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(client.processId()), QStringLiteral("--name"),
                              QStringLiteral("^Nimbo Home Camera$")})
        .section(QLatin1Char('\n'), 0, 0);
}
