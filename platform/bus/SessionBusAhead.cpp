#include "SessionBusAhead.h"

#include <QAccessible>
#include <QDBusConnection>

#include <cstdlib>
#include <cstring>
#include <future>
#include <utility>

#include <dbus/dbus.h>
#include <xcb/xcb.h>

#include "JoinBus.h"
#include "SystemBusAhead.h"
#include "log/QZLog.h"
#include "thread/JoinedAtExit.h"

namespace {

const char* const kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
const char* const kAccessibilityBusVariable = "AT_SPI_BUS_ADDRESS";
// An address of a kind the D-Bus library does not know: every connection to it fails at once.
const char* const kNoBus = "none:";
// The service on the session bus that names the accessibility bus and says whether accessibility is on.
const char* const kA11yService = "org.a11y.Bus";
const char* const kA11yPath = "/org/a11y/bus";

// What the session bus did, once it was asked.
std::shared_future<AskedBus>& SessionAnswered() {
    static std::shared_future<AskedBus> s_answered;
    return s_answered;
}

// What the accessibility bus did, once it was asked.
std::shared_future<AskedBus>& AccessibilityAnswered() {
    static std::shared_future<AskedBus> s_answered;
    return s_answered;
}

// The accessibility bus the desktop names on the X server's root window (the AT_SPI_BUS property, which Qt's
// accessibility reads on X11); empty when there is none, or no X server.
QString RootWindowAccessibilityBus() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return QString();
    }
    int iScreen = 0;
    xcb_connection_t* pX = xcb_connect(nullptr, &iScreen);
    QString strAddress;
    if (xcb_connection_has_error(pX) == 0) {
        const char* const szName = "AT_SPI_BUS";
        xcb_intern_atom_reply_t* pAtom =
            xcb_intern_atom_reply(pX, xcb_intern_atom(pX, 1, uint16_t(std::strlen(szName)), szName), nullptr);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(pX));
        for (int i = 0; i < iScreen && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (pAtom && pAtom->atom != XCB_ATOM_NONE && screens.rem > 0) {
            xcb_get_property_reply_t* pProperty = xcb_get_property_reply(
                pX, xcb_get_property(pX, 0, screens.data->root, pAtom->atom, XCB_ATOM_STRING, 0, 1024), nullptr);
            if (pProperty) {
                strAddress = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(pProperty)),
                                                 xcb_get_property_value_length(pProperty));
                std::free(pProperty);
            }
        }
        std::free(pAtom);
    }
    xcb_disconnect(pX);
    return strAddress;
}

// A call's reply on a connection of the look's own, within iTimeoutMs of the call; null when none came (no reply
// in time, or the connection closed: *pAnswered false) or the callee answered with an error (*pAnswered true).
DBusMessage* Call(DBusConnection* pConnection, DBusMessage* pCall, int iTimeoutMs, bool* pAnswered) {
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* pReply = dbus_connection_send_with_reply_and_block(pConnection, pCall, iTimeoutMs, &error);
    dbus_message_unref(pCall);
    *pAnswered = pReply || (dbus_error_is_set(&error) && !dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) &&
                            !dbus_error_has_name(&error, DBUS_ERROR_DISCONNECTED));
    dbus_error_free(&error);
    return pReply;
}

// The reply's one value of the type (a boolean, or a string's characters), looked for inside a variant too;
// false when it has none.
bool ReplyValue(DBusMessage* pReply, int iType, void* pValue) {
    DBusMessageIter iter;
    if (!dbus_message_iter_init(pReply, &iter)) {
        return false;
    }
    DBusMessageIter variant;
    if (dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&iter, &variant);
        iter = variant;
    }
    if (dbus_message_iter_get_arg_type(&iter) != iType) {
        return false;
    }
    dbus_message_iter_get_basic(&iter, pValue);
    return true;
}

// A call to org.a11y.Bus that does not start it: where it has ended since it was found running, the session bus
// answers with an error at once.
DBusMessage* A11yServiceCall(const char* szInterface, const char* szMethod) {
    DBusMessage* pCall = dbus_message_new_method_call(kA11yService, kA11yPath, szInterface, szMethod);
    dbus_message_set_auto_start(pCall, FALSE);
    return pCall;
}

// Asks org.a11y.Bus on the session bus over the connection, as Qt's accessibility does: whether it runs
// (without starting it), whether accessibility is on, and then the accessibility bus's address, each call
// answered within iTimeoutMs of its own. What Qt's accessibility reads as no (an error, a value of another type)
// counts as answered.
BusAnswer AskA11yService(DBusConnection* pConnection, int iTimeoutMs, QString* pAddress) {
    bool bAnswered = false;
    const auto notAnswered = [iTimeoutMs](const char* szWhat) {
        return BusAnswer{false, QStringLiteral("%1 within %2 ms").arg(QLatin1String(szWhat)).arg(iTimeoutMs)};
    };
    const char* const szName = kA11yService;
    DBusMessage* pCall = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "NameHasOwner");
    dbus_message_append_args(pCall, DBUS_TYPE_STRING, &szName, DBUS_TYPE_INVALID);
    DBusMessage* pReply = Call(pConnection, pCall, iTimeoutMs, &bAnswered);
    if (!bAnswered) {
        return notAnswered("could not be found: the session bus did not say whether org.a11y.Bus runs");
    }
    dbus_bool_t bValue = FALSE;
    const bool bRuns = pReply && ReplyValue(pReply, DBUS_TYPE_BOOLEAN, &bValue) && bValue;
    if (pReply) {
        dbus_message_unref(pReply);
    }
    if (!bRuns) {
        return {true, QString()};
    }
    // On where the screen reader is on, or accessibility is (or always, as Qt's variable for it says).
    bool bOn = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    for (const char* szProperty : {"ScreenReaderEnabled", "IsEnabled"}) {
        if (bOn) {
            break;
        }
        const char* const szInterface = "org.a11y.Status";
        pCall = A11yServiceCall("org.freedesktop.DBus.Properties", "Get");
        dbus_message_append_args(pCall, DBUS_TYPE_STRING, &szInterface, DBUS_TYPE_STRING, &szProperty,
                                 DBUS_TYPE_INVALID);
        pReply = Call(pConnection, pCall, iTimeoutMs, &bAnswered);
        if (!bAnswered) {
            return notAnswered("could not be found: org.a11y.Bus did not say whether accessibility is on");
        }
        bValue = FALSE;
        bOn = pReply && ReplyValue(pReply, DBUS_TYPE_BOOLEAN, &bValue) && bValue;
        if (pReply) {
            dbus_message_unref(pReply);
        }
    }
    if (!bOn) {
        return {true, QString()};
    }
    pCall = A11yServiceCall(kA11yService, "GetAddress");
    pReply = Call(pConnection, pCall, iTimeoutMs, &bAnswered);
    if (!bAnswered) {
        return notAnswered("could not be found: org.a11y.Bus did not give its address");
    }
    const char* szAddress = nullptr;
    if (pReply && ReplyValue(pReply, DBUS_TYPE_STRING, &szAddress)) {
        *pAddress = QString::fromUtf8(szAddress);
    }
    if (pReply) {
        dbus_message_unref(pReply);
    }
    return pAddress->isEmpty() ? BusAnswer{true, QString()} : globalAskBus(*pAddress, iTimeoutMs);
}

// Begins asking a bus on a thread of its own (fnAsk says where, and what it did); fnAnswered runs there once
// it has answered.
void AskAhead(const char* szName, std::shared_future<AskedBus>& answered, std::function<AskedBus()> fnAsk,
              std::function<void()> fnAnswered = {}) {
    auto pAnswered = std::make_shared<std::promise<AskedBus>>();
    answered = pAnswered->get_future().share();
    globalRunJoinedAtExit(szName, [pAnswered, fnAsk = std::move(fnAsk), fnAnswered = std::move(fnAnswered)] {
        const AskedBus asked = fnAsk();
        pAnswered->set_value(asked);
        if (asked.answer.bAnswers && fnAnswered) {
            fnAnswered();
        }
    });
}

// Asks the bus at the address, within kBusAnswerMs.
AskedBus AskAt(const QString& strAddress) {
    return {strAddress, globalAskBus(strAddress, kBusAnswerMs)};
}

// The accessibility bus Qt's accessibility would join where its variable names none, asked: the one the root
// window names, and org.a11y.Bus on the session bus, which Qt's accessibility asks (on the GUI thread, each
// call waiting up to 25 s) whether accessibility is on and, where it is, where its bus is. org.a11y.Bus is asked
// once the session bus has answered, over a connection of the look's own, each call within kBusAnswerMs. A
// session bus left out of the run, or reached only through a helper the D-Bus library starts, is not asked.
AskedBus AskUnnamedAccessibilityBus() {
    const QString strRoot = RootWindowAccessibilityBus();
    if (!strRoot.isEmpty()) {
        const AskedBus root = AskAt(strRoot);
        if (!root.answer.bAnswers) {
            return root;
        }
    }
    const AskedBus session = SessionAnswered().get();
    if (!session.answer.bAnswers || session.strAddress.contains(QLatin1String("autolaunch:")) ||
        session.strAddress.contains(QLatin1String("unixexec:"))) {
        return {strRoot, {true, QString()}};
    }
    return globalAskAccessibilityBusOf(session.strAddress, kBusAnswerMs);
}

// Sets the environment variable to kNoBus while fn runs, then gives it back as it was (or unset).
void WithoutBus(const char* szVariable, const std::function<void()>& fn) {
    const bool bSet = qEnvironmentVariableIsSet(szVariable);
    const QByteArray usersAddress = qgetenv(szVariable);
    qputenv(szVariable, kNoBus);
    fn();
    if (bSet) {
        qputenv(szVariable, usersAddress);
    } else {
        qunsetenv(szVariable);
    }
}

}  // namespace

AskedBus globalAskAccessibilityBusOf(const QString& strSessionBus, int iTimeoutMs) {
    const QString strNamed = QStringLiteral("named by org.a11y.Bus on the session bus");
    QString strWhy;
    DBusConnection* pConnection = globalJoinBus(strSessionBus, iTimeoutMs, {}, &strWhy);
    if (!pConnection) {
        return {strNamed,
                {false, QStringLiteral("could not be found: the session bus could not be joined (%1)").arg(strWhy)}};
    }
    QString strAddress;
    const BusAnswer answer = AskA11yService(pConnection, iTimeoutMs, &strAddress);
    dbus_connection_close(pConnection);
    dbus_connection_unref(pConnection);
    return {strAddress.isEmpty() ? strNamed : strAddress, answer};
}

void globalConnectSessionBusAhead() {
    AskAhead(
        "SessionBusAhead", SessionAnswered(), [] { return AskAt(globalSessionBusAddress()); },
        [] { QDBusConnection::sessionBus(); });
    AskAhead("A11yBusAhead", AccessibilityAnswered(), [] {
        return qEnvironmentVariableIsEmpty(kAccessibilityBusVariable)
                   ? AskUnnamedAccessibilityBus()
                   : AskAt(qEnvironmentVariable(kAccessibilityBusVariable));
    });
}

void globalSettleSessionBus() {
    if (SessionAnswered().valid() && !SessionAnswered().get().answer.bAnswers) {
        // The D-Bus library reads the address of every bus once, at the process's first connection to a bus, and
        // keeps it to the end. That first connection is this one, to an address it refuses at once: the session
        // bus is left out of this run. The programs the client starts (the link opener, the installer's opener)
        // get the user's address back (or none, as they had it), which serves them when the bus was only slow at
        // this start.
        WithoutBus(kSessionBusVariable, [] { QDBusConnection::sessionBus(); });
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalSettleSessionBus",
               "the session bus (%s) %s: this run goes without it (no screen reader, no desktop services over D-Bus)",
               qPrintable(SessionAnswered().get().strAddress), qPrintable(SessionAnswered().get().answer.strWhat));
    }
    if (AccessibilityAnswered().valid() && !AccessibilityAnswered().get().answer.bAnswers) {
        // Qt's accessibility joins the bus its variable names before any other (the root window's among them), at
        // once as it is made: made now, with an address the D-Bus library refuses at once, it joins none in this
        // run. The programs the client starts get the user's variable back.
        WithoutBus(kAccessibilityBusVariable, [] { QAccessible::isActive(); });
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalSettleSessionBus",
               "the accessibility bus (%s) %s: this run goes without it (no screen reader)",
               qPrintable(AccessibilityAnswered().get().strAddress),
               qPrintable(AccessibilityAnswered().get().answer.strWhat));
    }
}
