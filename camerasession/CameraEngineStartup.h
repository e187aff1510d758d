#pragma once
// What the camera engine needs from the client's configuration before its first connect: the fixed
// protocol values (client.conf [Keys]), the P2P directory file ([P2P] Directory) of the transport layers,
// and the trust and time-out of the media it fetches over HTTPS (those of the HTTP road). The engine reads
// no files of its own.

void globalConfigureCameraEngine();
