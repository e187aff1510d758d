#pragma once
// Every command type a camera session carries, named once for both ends: the engine (the PBase operations,
// the transports, the RAZ byte-order tables) and the simulated cameras. A type is a 16-bit value on the
// wire; a reply carries its own type (..._REPLY), and a request without a reply type gets no answer.
//
// PB_CMD_ types belong to the device-command set both kinds of camera speak (TUTK in host order, RAZ in
// big-endian order); RAZ_CMD_ types are spoken by RAZ cameras only. The device commands the client never
// calls carry no known meaning and are named after their PBase operation (deviceCommand1329 sends
// PB_CMD_DEVICE_1329 and is answered with PB_CMD_DEVICE_1329_REPLY).

namespace pbase {

enum {
    // Session.
    PB_CMD_SESSION_START = 0xFF00,        // sent once after every successful connect
    PB_CMD_SESSION_START_REPLY = 0xFF01,  // not passed on
    PB_CMD_NO_REPLY = 0xFFFF,             // a reply that carries nothing for the client; not passed on

    // Streams.
    PB_CMD_START_LIVE = 0x01FF,
    PB_CMD_START_LIVE_AUTH = 0x1FFE,  // the same for a camera with a password
    PB_CMD_STOP_VIDEO = 0x02FF,
    PB_CMD_START_AUDIO = 0x0300,
    PB_CMD_STOP_AUDIO = 0x0301,
    // Starts or stops SD-card playback: the 32-bit word at offset 4 is a PB_PLAYBACK_ACTION_ value.
    PB_CMD_PLAYBACK_CONTROL = 0x031A,
    PB_CMD_PLAYBACK_CONTROL_AUTH = 0x31AE,  // the same for a camera with a password
    PB_CMD_START_TALK = 0x0350,
    PB_CMD_STOP_TALK = 0x0351,

    // Operations the client uses.
    PB_CMD_RECORD_LIST = 0x0318,
    PB_CMD_RECORD_LIST_REPLY = 0x0319,
    PB_CMD_CAMERA_INFO = 0x0330,
    PB_CMD_CAMERA_INFO_REPLY = 0x0331,
    PB_CMD_CAMERA_VERSION = 0x1300,
    PB_CMD_CAMERA_VERSION_REPLY = 0x1301,
    PB_CMD_SET_RESOLUTION = 0x1311,
    PB_CMD_SET_RESOLUTION_REPLY = 0x1312,
    PB_CMD_SET_PLAYBACK_SPEED = 0x1337,
    PB_CMD_SET_PLAYBACK_SPEED_REPLY = 0x1338,
    PB_CMD_PTZ_MOVE = 0x4012,  // no reply
    PB_CMD_PTZ_STOP = 0x4013,  // no reply

    // RAZ cameras only.
    RAZ_CMD_START_LIVE = 0x2345,
    RAZ_CMD_START_PLAYBACK = 0x2346,
    RAZ_CMD_RECORD_LIST = 0x2347,
    RAZ_CMD_RECORD_LIST_REPLY = 0x2348,
    RAZ_CMD_NOTICE = 0x2349,  // sent by the camera on its own

    // Device commands the client never calls, in PBase's order.
    PB_CMD_DEVICE_1329 = 0x1329,
    PB_CMD_DEVICE_1329_REPLY = 0x132A,
    PB_CMD_DEVICE_1321 = 0x1321,
    PB_CMD_DEVICE_1321_REPLY = 0x1322,
    PB_CMD_DEVICE_1302 = 0x1302,
    PB_CMD_DEVICE_1302_REPLY = 0x130F,
    PB_CMD_DEVICE_1308 = 0x1308,  // no reply
    PB_CMD_DEVICE_1309 = 0x1309,
    PB_CMD_DEVICE_1309_REPLY = 0x1310,
    PB_CMD_DEVICE_1304 = 0x1304,
    PB_CMD_DEVICE_1304_REPLY = 0x130C,
    PB_CMD_DEVICE_1305 = 0x1305,
    PB_CMD_DEVICE_1305_REPLY = 0x130D,
    PB_CMD_DEVICE_131F = 0x131F,
    PB_CMD_DEVICE_131F_REPLY = 0x1320,
    PB_CMD_DEVICE_130A = 0x130A,
    PB_CMD_DEVICE_130A_REPLY = 0x130B,
    PB_CMD_DEVICE_1315 = 0x1315,
    PB_CMD_DEVICE_1315_REPLY = 0x1316,
    PB_CMD_DEVICE_132D = 0x132D,
    PB_CMD_DEVICE_132D_REPLY = 0x132E,
    PB_CMD_DEVICE_132F = 0x132F,
    PB_CMD_DEVICE_132F_REPLY = 0x1330,
    PB_CMD_DEVICE_1325 = 0x1325,
    PB_CMD_DEVICE_1325_REPLY = 0x1326,
    PB_CMD_DEVICE_1327 = 0x1327,
    PB_CMD_DEVICE_1327_REPLY = 0x1328,
    PB_CMD_DEVICE_132B = 0x132B,
    PB_CMD_DEVICE_132B_REPLY = 0x132C,
    PB_CMD_DEVICE_1335 = 0x1335,
    PB_CMD_DEVICE_1335_REPLY = 0x1336,
    PB_CMD_DEVICE_1331 = 0x1331,
    PB_CMD_DEVICE_1331_REPLY = 0x1332,
    PB_CMD_DEVICE_1333 = 0x1333,
    PB_CMD_DEVICE_1333_REPLY = 0x1334,
    PB_CMD_DEVICE_1339 = 0x1339,
    PB_CMD_DEVICE_1339_REPLY = 0x133A,
    PB_CMD_DEVICE_1341 = 0x1341,
    PB_CMD_DEVICE_1341_REPLY = 0x1342,
    PB_CMD_DEVICE_1343 = 0x1343,
    PB_CMD_DEVICE_1343_REPLY = 0x1344,
    PB_CMD_DEVICE_133F = 0x133F,
    PB_CMD_DEVICE_133F_REPLY = 0x1340,
    PB_CMD_DEVICE_1347 = 0x1347,
    PB_CMD_DEVICE_1347_REPLY = 0x1348,
    PB_CMD_DEVICE_1349 = 0x1349,
    PB_CMD_DEVICE_1349_REPLY = 0x134A,
    PB_CMD_DEVICE_1345 = 0x1345,
    PB_CMD_DEVICE_1345_REPLY = 0x1346,
    PB_CMD_DEVICE_03C0 = 0x03C0,
    PB_CMD_DEVICE_03C0_REPLY = 0x03C1,
    PB_CMD_DEVICE_133B = 0x133B,
    PB_CMD_DEVICE_133B_REPLY = 0x133C,
    PB_CMD_DEVICE_133D = 0x133D,
    PB_CMD_DEVICE_133D_REPLY = 0x133E,
    PB_CMD_DEVICE_134F = 0x134F,
    PB_CMD_DEVICE_134F_REPLY = 0x1350,
    PB_CMD_DEVICE_1351 = 0x1351,
    PB_CMD_DEVICE_1351_REPLY = 0x1352,
    PB_CMD_DEVICE_1355 = 0x1355,
    PB_CMD_DEVICE_1355_REPLY = 0x1356,
    PB_CMD_DEVICE_4000 = 0x4000,
    PB_CMD_DEVICE_4000_REPLY = 0x4001,
    PB_CMD_DEVICE_4002 = 0x4002,
    PB_CMD_DEVICE_4002_REPLY = 0x4003,
    PB_CMD_DEVICE_4006 = 0x4006,
    PB_CMD_DEVICE_4006_REPLY = 0x400D,
    PB_CMD_DEVICE_4007 = 0x4007,
    PB_CMD_DEVICE_4007_REPLY = 0x4008,
    PB_CMD_DEVICE_4009 = 0x4009,
    PB_CMD_DEVICE_4009_REPLY = 0x400A,
    PB_CMD_DEVICE_400B = 0x400B,
    PB_CMD_DEVICE_400B_REPLY = 0x400C,
    PB_CMD_DEVICE_4010 = 0x4010,
    PB_CMD_DEVICE_4010_REPLY = 0x4011,
    PB_CMD_DEVICE_4014 = 0x4014,  // no reply
    PB_CMD_DEVICE_4015 = 0x4015,  // no reply
};

// The action word of PB_CMD_PLAYBACK_CONTROL.
enum {
    PB_PLAYBACK_ACTION_STOP = 1,
    PB_PLAYBACK_ACTION_START = 16,
};

}  // namespace pbase
