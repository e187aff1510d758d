#pragma once
// What the camera engine needs from the client's configuration before its first connect: the fixed
// protocol values (client.conf [Keys]), the P2P directory file ([P2P] Directory) of the transport layers,
// the trust and time-out of the media it fetches over HTTPS (those of the HTTP road), and how long a camera
// command waits for its reply (through the time scale). The engine reads no files of its own.

void globalConfigureCameraEngine();
