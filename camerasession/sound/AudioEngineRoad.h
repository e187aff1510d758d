#pragma once
// What the sound threads ask of the camera engine: a captured block of microphone PCM into the talk
// path, and the next decoded audio frame of the listened camera. Both are direct engine calls that the
// camera-state manager makes on the sound threads; the default road makes them on the engine object
// itself, and tests put a recording road in its place.

#include <string>

#include "PBFrame.h"

class IAudioEngineRoad {
public:
    virtual ~IAudioEngineRoad() = default;
    // One captured block; called on the capture thread.
    virtual void SendTalkAudio(double timestamp, const char* data, int length) = 0;
    // The camera's next decoded frame or null; the caller deletes it. Called on the play thread.
    virtual pbase::PBAudioFrame* GetAudioFrame(std::string engineId) = 0;
};

// The road in use: the one set last, or the engine's own when none is set (null puts that one back).
IAudioEngineRoad* globalGetAudioEngineRoad();
void globalSetAudioEngineRoad(IAudioEngineRoad* pRoad);
