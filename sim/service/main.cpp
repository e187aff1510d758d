// lumadesk-sim-service: the simulated cloud service.
//   --host ADDR        address to listen on (127.0.0.1)
//   --port N           port; 0 or absent: one the system chooses
//   --port-file PATH   where the bound port is written (once the server accepts connections' handshakes)
//   --config PATH      the client's configuration file (the keys client and service share)
//   --fixture PATH     the JSON fixture (default: sim-fixtures/default.json beside the program)
//   --cert PATH, --key PATH   the server certificate and key (default: sim-ca/server.crt and .key)
//   --exit-with-parent stop when the process that started this one ends
// SIGTERM and SIGINT stop it cleanly.

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QString>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "SimServer.h"

namespace {
QString ProgramFolder() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

bool WritePortFile(const QString& strPath, int iPort) {
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QByteArray::number(iPort) + '\n');
    return file.commit();
}

int Fail(const QString& strMessage) {
    std::fprintf(stderr, "lumadesk-sim-service: %s\n", qPrintable(strMessage));
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> mapOptions;
    bool bExitWithParent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--exit-with-parent") {
            bExitWithParent = true;
        } else if (strArg.rfind("--", 0) == 0 && i + 1 < argc) {
            mapOptions[strArg.substr(2)] = argv[++i];
        } else {
            return Fail(QStringLiteral("unknown argument %1").arg(QString::fromStdString(strArg)));
        }
    }
    auto option = [&mapOptions](const char* szName, const QString& strDefault) {
        const auto it = mapOptions.find(szName);
        return it == mapOptions.end() ? strDefault : QString::fromStdString(it->second);
    };
    const QString strFolder = ProgramFolder();

    if (bExitWithParent) {
        const pid_t parent = getppid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            return 0;
        }
    }
    // Only the signal thread below takes SIGTERM and SIGINT; every thread started later inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CSimServer server(option("cert", strFolder + QStringLiteral("/sim-ca/server.crt")).toStdString(),
                      option("key", strFolder + QStringLiteral("/sim-ca/server.key")).toStdString());

    const QString strConfig = option("config", QString());
    if (!strConfig.isEmpty()) {
        if (!QFile::exists(strConfig)) {
            return Fail(QStringLiteral("configuration file not found: %1").arg(strConfig));
        }
        QSettings settings(strConfig, QSettings::IniFormat);
        for (const QString& strKey : settings.allKeys()) {
            server.Context().mapConfig.insert(strKey, settings.value(strKey).toString());
        }
    }
    QString strError;
    if (!server.Context().state.Load(option("fixture", strFolder + QStringLiteral("/sim-fixtures/default.json")),
                                     strError)) {
        return Fail(strError);
    }

    const int iPort = server.Bind(option("host", QStringLiteral("127.0.0.1")).toStdString(),
                                  option("port", QStringLiteral("0")).toInt());
    if (iPort <= 0) {
        return Fail(QStringLiteral("cannot listen (certificate unreadable or port in use)"));
    }
    const QString strPortFile = option("port-file", QString());
    if (!strPortFile.isEmpty() && !WritePortFile(strPortFile, iPort)) {
        return Fail(QStringLiteral("cannot write %1").arg(strPortFile));
    }

    std::thread signalThread([&server, stopSignals] {
        int iSignal = 0;
        sigwait(&stopSignals, &iSignal);
        server.Stop();
    });
    const bool bServed = server.Listen();
    // Listen also returns on its own (a failed listen): wake the signal thread so it can be joined.
    if (!bServed) {
        pthread_kill(signalThread.native_handle(), SIGTERM);
    }
    signalThread.join();
    return bServed ? 0 : 1;
}
