// Fuzz entry of the cloud-storage banners: the input is the app configuration text the service sent (its
// "data.cloud_storage.images"), which the banner of the purchase page reads when it is built. Without the
// web picture cache nothing is downloaded; the banner is painted once.
#include <cstddef>
#include <cstdint>

#include "CloudStorageBuyProductsBanner.h"
#include "FuzzProcess.h"
#include "StartupGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    globalFuzzSetUpProcess(true);
    g_strAppConfigJson = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        CUICloudStorageBuyProductsBanner banner;
        banner.resize(600, 200);
        (void)banner.grab();
    }
    g_strAppConfigJson.clear();
    return 0;
}
