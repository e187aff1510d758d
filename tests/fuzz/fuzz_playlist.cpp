// Fuzz entry of the cloud playlist reader: the input is a playlist text as a view address would serve it.
// Besides not crashing, every result must hold together: each part has a segment, and the offsets grow
// along the playlist.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CloudPlaylist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<typeCloudStoragePart> vecParts;
    typeCloudStorageSpans mapSpans;
    ParsePlaylist(text, vecParts, mapSpans);
    float fLast = -1.0f;
    for (const typeCloudStoragePart& part : vecParts) {
        if (part.empty()) {
            abort();
        }
        float fPartMin = part.begin()->second.fOffset;
        for (const auto& item : part) {
            if (!item.first.isValid() || item.second.fOffset < 0.0f) {
                abort();
            }
            fPartMin = qMin(fPartMin, item.second.fOffset);
        }
        if (fPartMin < fLast) {
            abort();
        }
        fLast = fPartMin;
    }
    if (!vecParts.empty() && mapSpans.empty()) {
        abort();
    }
    return 0;
}
