#include "SessionBusAhead.h"

#include <QAccessible>
#include <QDBusConnection>

#include <cstdlib>
#include <cstring>
#include <future>
#include <utility>

#include <xcb/xcb.h>

#include "SystemBusAhead.h"
#include "log/QZLog.h"
#include "thread/JoinedAtExit.h"

namespace {

const char* const kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
const char* const kAccessibilityBusVariable = "AT_SPI_BUS_ADDRESS";
// An address of a kind the D-Bus library does not know: every connection to it fails at once.
const char* const kNoBus = "none:";

// A bus's address, and what the bus did when it was asked there.
struct AskedBus {
    QString strAddress;
    BusAnswer answer;
};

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

// Begins asking a bus on a thread of its own; fnAnswered runs there once it has answered.
void AskAhead(const char* szName, std::shared_future<AskedBus>& answered, std::function<QString()> fnAddress,
              std::function<void()> fnAnswered = {}) {
    auto pAnswered = std::make_shared<std::promise<AskedBus>>();
    answered = pAnswered->get_future().share();
    globalRunJoinedAtExit(szName, [pAnswered, fnAddress = std::move(fnAddress), fnAnswered = std::move(fnAnswered)] {
        const QString strAddress = fnAddress();
        const BusAnswer answer = globalAskBus(strAddress, kBusAnswerMs);
        pAnswered->set_value({strAddress, answer});
        if (answer.bAnswers && fnAnswered) {
            fnAnswered();
        }
    });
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

void globalConnectSessionBusAhead() {
    AskAhead("SessionBusAhead", SessionAnswered(), &globalSessionBusAddress, [] { QDBusConnection::sessionBus(); });
    AskAhead("A11yBusAhead", AccessibilityAnswered(), [] {
        return qEnvironmentVariableIsEmpty(kAccessibilityBusVariable) ? RootWindowAccessibilityBus()
                                                                      : qEnvironmentVariable(kAccessibilityBusVariable);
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
