/*
 * Forwards the sound threads' requests to the PBase singleton, unless another road has been set in
 * the atomic pointer.
 */
#include "AudioEngineRoad.h"

#include <atomic>

#include "PBase.h"

namespace {

class CPBaseAudioRoad : public IAudioEngineRoad {
public:
    void SendTalkAudio(double timestamp, const char* data, int length) override {
        pbase::PBase::getInstance(nullptr)->sendTalkAudio(timestamp, data, length);
    }
    pbase::PBAudioFrame* GetAudioFrame(std::string engineId) override {
        return pbase::PBase::getInstance(nullptr)->getAudioFrame(engineId);
    }
};

CPBaseAudioRoad g_engineRoad;
std::atomic<IAudioEngineRoad*> g_pRoad{nullptr};

}  // namespace

IAudioEngineRoad* globalGetAudioEngineRoad() {
    // Read once into a local: a concurrent reset to null between the test and the return cannot
    // make the result null.
    IAudioEngineRoad* pRoad = g_pRoad;
    return pRoad ? pRoad : &g_engineRoad;
}

void globalSetAudioEngineRoad(IAudioEngineRoad* pRoad) {
    g_pRoad = pRoad;
}
