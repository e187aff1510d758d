// Recorded media under "/media/hls/<name>/<file>": HLS playlists with their MPEG-TS or fragmented-MP4
// segments, made at build time by make-hls-media into sim-fixtures/hls/ beside the program. Faults per
// segment come from the control API's injections on a segment's path (delay, drop, "drop_after").
#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include "Routes.h"
#include "SimRouter.h"

namespace {

const char* MediaType(const QString& strName) {
    if (strName.endsWith(QLatin1String(".m3u8"))) {
        return "application/vnd.apple.mpegurl";
    }
    if (strName.endsWith(QLatin1String(".ts"))) {
        return "video/mp2t";
    }
    return "video/mp4";
}

}  // namespace

void RegisterMediaRoutes(CSimRouter& router) {
    router.Raw("GET", R"(/media/hls/([A-Za-z0-9_-]+)/([A-Za-z0-9_-]+\.(?:m3u8|ts|m4s|mp4)))",
               [](const httplib::Request& request, httplib::Response& response) {
                   const QString strFolder = QString::fromStdString(request.matches[1]);
                   const QString strName = QString::fromStdString(request.matches[2]);
                   const QString strProgram =
                       QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
                   QFile file(strProgram + QStringLiteral("/sim-fixtures/hls/") + strFolder + '/' + strName);
                   if (!file.open(QIODevice::ReadOnly)) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(file.readAll().toStdString(), MediaType(strName));
               });
}
