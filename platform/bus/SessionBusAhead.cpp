#include "SessionBusAhead.h"

#include <QDBusConnection>

#include <future>

#include "SystemBusAhead.h"
#include "log/QZLog.h"
#include "thread/JoinedAtExit.h"

namespace {

const char* const kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of a kind the D-Bus library does not know: every connection to it fails at once.
const char* const kNoSessionBus = "none:";

// What the session bus did, once it was asked.
std::shared_future<BusAnswer>& Answered() {
    static std::shared_future<BusAnswer> s_answered;
    return s_answered;
}

}  // namespace

void globalConnectSessionBusAhead() {
    auto pAnswered = std::make_shared<std::promise<BusAnswer>>();
    Answered() = pAnswered->get_future().share();
    globalRunJoinedAtExit("SessionBusAhead", [pAnswered] {
        const BusAnswer answer = globalAskBus(qEnvironmentVariable(kSessionBusVariable), kBusAnswerMs);
        pAnswered->set_value(answer);
        if (answer.bAnswers) {
            QDBusConnection::sessionBus();
        }
    });
}

void globalSettleSessionBus() {
    if (!Answered().valid() || Answered().get().bAnswers) {
        return;
    }
    // The D-Bus library reads the address of every bus once, at the process's first connection to a bus, and
    // keeps it to the end. That first connection is this one, to an address it refuses at once: the session
    // bus is left out of this run. The programs the client starts (the link opener, the installer's opener)
    // get the user's address back, which serves them when the bus was only slow at this start.
    const QByteArray usersAddress = qgetenv(kSessionBusVariable);
    qputenv(kSessionBusVariable, kNoSessionBus);
    QDBusConnection::sessionBus();
    qputenv(kSessionBusVariable, usersAddress);
    QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalSettleSessionBus",
           "the session bus (%s) %s: this run goes without it (no screen reader, no desktop services over D-Bus)",
           usersAddress.constData(), qPrintable(Answered().get().strWhat));
}
