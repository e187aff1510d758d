#include "CameraEngineStartup.h"

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "PBAuth.h"
#include "PBase.h"
#include "http/ClientTls.h"
#include "media/FFMediaInput.h"
#include "pppp/PPPP_API.h"

namespace {

// How long a camera command waits for its reply before its result reports none.
const qint64 kCommandReplyLimitMs = 15000;

}  // namespace

void globalConfigureCameraEngine() {
    const CClientConfig& config = CClientConfig::GetInstance();
    pbase::PBEngineKeys keys;
    keys.digestText = config.GetValue(QStringLiteral("Keys/RazDigestText")).toStdString();
    keys.mediaKeySuffix = config.GetValue(QStringLiteral("Keys/MediaKeySuffix")).toStdString();
    keys.defaultP2PKey = config.GetValue(QStringLiteral("Keys/DefaultP2PKey")).toStdString();
    pbase::setEngineKeys(keys);
    const QString strDirectory = config.GetPath(QStringLiteral("P2P/Directory"));
    if (!strDirectory.isEmpty()) {
        pppp::setDirectoryFile(strDirectory.toStdString());
    }
    // Clips and playlists the engine fetches itself trust what the HTTP road trusts, with its time-out; a
    // clip's opening (its playlists and first data) has a limit of its own.
    pbase::setMediaNetworkOptions(config.GetPath(QStringLiteral("Tls/ExtraCaBundle")).toStdString(),
                                  globalGetConfiguredTransferTimeoutMs(),
                                  globalTimerInterval(pbase::kDefaultMediaOpenLimitMs));
    pbase::setCommandReplyLimitMs(unsigned(globalTimerInterval(kCommandReplyLimitMs)));
}
