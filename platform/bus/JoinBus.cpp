/*
 * Opens a private D-Bus connection, drives its authentication in short steps, then sends Hello
 * itself, all against one deadline. The text in pWhy doubles as the failure flag: once it is set,
 * the later steps are skipped and the connection is released.
 */
#include "JoinBus.h"

#include <QDeadlineTimer>

#include <dbus/dbus.h>

DBusConnection* globalJoinBus(const QString& strAddresses, int iTimeoutMs, const std::function<bool()>& fnStop,
                              QString* pWhy) {
    const char* const szBus = "org.freedesktop.DBus";
    const QDeadlineTimer deadline(iTimeoutMs);
    pWhy->clear();
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* pConnection = dbus_connection_open_private(strAddresses.toLocal8Bit().constData(), &error);
    if (pConnection) {
        // The library's own wait for the authentication has no end: the caller's thread drives it, within the
        // deadline.
        dbus_connection_set_exit_on_disconnect(pConnection, FALSE);
        // Each pass asks fnStop first, then waits at most 100 ms, so a stop is noticed soon: with
        // 250 ms left, the waits are up to 100, 100 and 50 ms.
        while (!dbus_connection_get_is_authenticated(pConnection) && pWhy->isEmpty()) {
            if (fnStop && fnStop()) {
                dbus_connection_close(pConnection);
                dbus_connection_unref(pConnection);
                return nullptr;
            }
            if (!dbus_connection_get_is_connected(pConnection)) {
                *pWhy = QStringLiteral("it closed the connection during the authentication");
            } else if (deadline.hasExpired()) {
                *pWhy = QStringLiteral("the authentication was not answered within %1 ms").arg(iTimeoutMs);
            } else {
                dbus_connection_read_write(pConnection, int(qMin<qint64>(deadline.remainingTime(), 100)));
            }
        }
    }
    if (pConnection && pWhy->isEmpty()) {
        DBusMessage* pHello = dbus_message_new_method_call(szBus, "/org/freedesktop/DBus", szBus, "Hello");
        // Hello gets what the authentication left of the deadline, but at least 1 ms.
        DBusMessage* pReply = dbus_connection_send_with_reply_and_block(
            pConnection, pHello, int(qMax<qint64>(deadline.remainingTime(), 1)), &error);
        dbus_message_unref(pHello);
        if (pReply) {
            dbus_message_unref(pReply);
        }
    }
    // Set by a failed open or a failed Hello; the loop's own reasons never meet it, since they
    // skip Hello.
    if (dbus_error_is_set(&error)) {
        *pWhy = QString::fromUtf8(error.message);
        dbus_error_free(&error);
    }
    // A private connection must be closed before its last reference goes.
    if (pConnection && !pWhy->isEmpty()) {
        dbus_connection_close(pConnection);
        dbus_connection_unref(pConnection);
        pConnection = nullptr;
    }
    return pConnection;
}
