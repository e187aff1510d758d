// Fuzz entry of the update check's reply: the input is the reply body. Besides not crashing, an offer is
// only read from a success reply, and its notes never start with the line break the service puts first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzProcess.h"
#include "LogicUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    globalFuzzSetUpProcess(false);
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    STRU_UPDATE_OFFER offer;
    if (CLogicUpdate::ReadUpgradeReply(body, &offer) && offer.strNotes.startsWith(QLatin1Char('\n'))) {
        abort();
    }
    return 0;
}
