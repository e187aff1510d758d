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

// Whether the session bus answered, once it was asked.
std::shared_future<bool>& Answered() {
    static std::shared_future<bool> s_answered;
    return s_answered;
}

}  // namespace

void globalConnectSessionBusAhead() {
    auto pAnswered = std::make_shared<std::promise<bool>>();
    Answered() = pAnswered->get_future().share();
    globalRunJoinedAtExit("SessionBusAhead", [pAnswered] {
        const bool bAnswered = globalBusAnswers(qEnvironmentVariable(kSessionBusVariable), kBusAnswerMs);
        pAnswered->set_value(bAnswered);
        if (bAnswered) {
            QDBusConnection::sessionBus();
        }
    });
}

void globalSettleSessionBus() {
    if (!Answered().valid() || Answered().get()) {
        return;
    }
    const QString strAddresses = qEnvironmentVariable(kSessionBusVariable);
    qputenv(kSessionBusVariable, kNoSessionBus);
    QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalSettleSessionBus",
           "the session bus (%s) did not answer within %d ms: this run goes without it (no screen reader, no "
           "desktop services over D-Bus)",
           qPrintable(strAddresses), kBusAnswerMs);
}
