// Fuzz entry of the servers' JSON replies: the first byte picks a logic object and one of the request
// kinds whose replies it reads, the rest is the reply body. A body that is JSON goes to the object's reply
// operation as the HTTP dispatcher would hand it over (a body that is not JSON never reaches it). The
// objects live for the whole run, as in the client, so that state left by one reply meets the next.

#include <cJSON.h>

#include <cstddef>
#include <cstdint>

#include "ReplyObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    globalFuzzSetUpProcess(true);
    const std::vector<STRU_REPLY_TARGET>& targets = globalFuzzReplyObjects().jsonTargets;
    const STRU_REPLY_TARGET& target = targets[data[0] % targets.size()];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    cJSON* pRoot = cJSON_Parse(body.c_str());
    if (!pRoot) {
        return 0;
    }
    // The request's own values, as the senders put them into the context: the camera's uid first.
    const STRU_HTTP_REQUEST_CONTEXT context(QStringLiteral("fuzzuid0001"), QStringLiteral("fuzzuid0001"), 1, 1,
                                            QString(), QString(), QString());
    target.pObject->DealHttpReplayJson(QStringLiteral("https://127.0.0.1/fuzz"), QString::fromLatin1(target.szKey),
                                       pRoot, context);
    cJSON_Delete(pRoot);
    QCoreApplication::processEvents();
    return 0;
}
