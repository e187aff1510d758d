#pragma once
// A bus joined by the D-Bus library over a connection of the caller's own, with every wait of the joining
// bounded: the library's wait for the answer to its authentication has no end, so the caller's thread drives
// the authentication itself. Used by the system bus's listener (SystemBusAhead.h) and by the look at
// org.a11y.Bus on the session bus (SessionBusAhead.h).

#include <QString>

#include <functional>

struct DBusConnection;

// A connection of its own to the bus at these addresses, made by the D-Bus library (dbus_connection_open_private):
// authenticated and past Hello within iTimeoutMs, the library's own wait for the authentication (which has no end)
// driven on the calling thread within it. Null when the bus refused it or did not answer in time (*pWhy says
// what happened), or when fnStop, asked between the authentication's steps, said to stop (*pWhy empty). The
// caller closes and unrefs it (dbus_connection_close, dbus_connection_unref). Blocks: never on the GUI thread.
DBusConnection* globalJoinBus(const QString& strAddresses, int iTimeoutMs, const std::function<bool()>& fnStop,
                              QString* pWhy);
