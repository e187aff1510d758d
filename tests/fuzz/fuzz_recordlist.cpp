// Fuzz entry of the SD-card recording list decoder: the first byte picks the layout (bit 0: RAZ, else
// TUTK) and whether the camera's times are UTC (bit 1); the rest is the answer's payload as a camera sends
// it. Besides not crashing, the result must hold together: no more entries than fit in the payload, each
// with a valid start and a length, and an answer too short for its header refused.
#include <QDateTime>
#include <QMap>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CameraResultFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) {
        return 0;
    }
    const bool bRaz = (data[0] & 1) != 0;
    const bool bUTC = (data[0] & 2) != 0;
    const char* pPayload = reinterpret_cast<const char*>(data + 1);
    const int iPayloadSize = static_cast<int>(size - 1);
    QMap<QDateTime, uint> mapRecords;
    bool bEnd = false;
    const bool bDecoded = globalDecodeVideoRecordList(pPayload, iPayloadSize, bRaz, bUTC, &mapRecords, &bEnd);
    const int iHeaderSize = 12;
    const int iEntrySize = 12;
    if (bDecoded != (iPayloadSize >= iHeaderSize)) {
        abort();
    }
    if (!bDecoded && !mapRecords.isEmpty()) {
        abort();
    }
    if (bDecoded && mapRecords.size() > (iPayloadSize - iHeaderSize) / iEntrySize) {
        abort();
    }
    if (bDecoded && bRaz && !bEnd) {
        abort();
    }
    for (auto it = mapRecords.cbegin(); it != mapRecords.cend(); ++it) {
        if (!it.key().isValid() || it.value() == 0) {
            abort();
        }
    }
    return 0;
}
