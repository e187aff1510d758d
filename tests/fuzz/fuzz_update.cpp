// Fuzz entry of the update check's reply: the input is the reply body, read as the check reads it.
#include <cstddef>
#include <cstdint>

#include "FuzzProcess.h"
#include "LogicUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    globalFuzzSetUpProcess(false);
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    STRU_UPDATE_OFFER offer;
    (void)CLogicUpdate::ReadUpgradeReply(body, &offer);
    return 0;
}
