#pragma once
// The camera engine's numeric vocabulary: p2p types, camera states, connection modes, video-quality codes
// and result codes.

namespace pbase {

// Transport that serves a camera, given at registration. Any other value gives a record without transport.
enum {
    PB_P2P_TYPE_RAZ = 0,   // PPPP library with the RAZ framing
    PB_P2P_TYPE_TUTK = 1,  // TUTK library
};

// Engine camera states, kept in each camera record and reported through PBaseHandler::onCameraState.
enum {
    PB_CAMERA_STATE_IDLE = 10,  // registered, no session (initial value, and after every disconnect)
    PB_CAMERA_STATE_CONNECTING = 30,
    PB_CAMERA_STATE_CONNECT_FAILED = 35,
    PB_CAMERA_STATE_P2P_CONNECTED = 50,
    PB_CAMERA_STATE_AV_CONNECTING = 60,    // TUTK only
    PB_CAMERA_STATE_AV_START_FAILED = 65,  // TUTK only
    PB_CAMERA_STATE_AV_STARTED = 70,       // TUTK only
    PB_CAMERA_STATE_READY = 80,
    PB_CAMERA_STATE_START_VIDEO_FAILED = 85,
    PB_CAMERA_STATE_VIDEO_STARTED = 90,
    PB_CAMERA_STATE_FIRST_FRAME = 99,  // kept in the record, never passed to the application
};

// How a session was made: the success value of a connect result.
enum {
    PB_CONNECT_MODE_P2P = 0,
    PB_CONNECT_MODE_RELAY = 1,
    PB_CONNECT_MODE_LAN = 2,
    PB_CONNECT_MODE_TCP = 3,
};

// Video-quality codes of the engine (the application translates its own choice into these).
enum {
    PB_VIDEO_QUALITY_AUTO = 0,
    PB_VIDEO_QUALITY_HD = 1,
    PB_VIDEO_QUALITY_SD = 2,
    PB_VIDEO_QUALITY_KEEP = 8,  // start video without changing the camera's current quality
};

// Results: 0 or positive is success. The transports' own codes and those of RAZ command replies pass
// through unchanged.
enum {
    PB_ERROR_SEND_FAILED = -10000,
    PB_ERROR_SESSION_NOT_ALIVE = -10002,
    PB_ERROR_CAMERA_NOT_FOUND = -10004,
    PB_ERROR_NOT_CONNECTED = -10005,  // disconnectCamera: no transport serves the camera's p2p type
    PB_ERROR_EMPTY_CAMERA_ID = -10007,
    PB_ERROR_NOT_SUPPORTED = -10012,
    PB_ERROR_ENGINE_NOT_INITIALIZED = -10013,
    PB_ERROR_TOO_MANY_CONNECTS = -10014,
    PB_ERROR_NO_REPLY = -10015,  // a command's reply did not come within the reply limit
    // A start of video (live or SD card) on a computer where the media libraries cannot be loaded: no picture
    // could be decoded, so the camera is not asked for its video.
    PB_ERROR_MEDIA_UNAVAILABLE = -10016,
    PB_POST_FAILED = -1,  // a request could not be posted to the camera's thread
};

// Bits of a camera's streamFlags.
enum {
    PB_STREAM_FLAG_WAIT_FRAME = 0x01,  // waiting for frames of the current video session
    PB_STREAM_FLAG_VIDEO = 0x02,
    PB_STREAM_FLAG_AUDIO = 0x04,
    PB_STREAM_FLAG_TALK = 0x08,
    PB_STREAM_FLAG_PLAYBACK = 0x10,  // SD-card playback running
};

// The two codes with which the transport libraries report a full session table.
enum {
    PB_PPPP_ERROR_MAX_SESSION = -3017,
    PB_IOTC_ERROR_MAX_SESSION = -18,
};

// Connects one transport may have open or opening before a normal connect is refused.
constexpr unsigned PB_MAX_OPEN_SESSIONS = 30;

}  // namespace pbase
