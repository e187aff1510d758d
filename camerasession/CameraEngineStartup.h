#pragma once
// What the camera engine needs from the client's configuration before its first connect: the fixed
// protocol values (client.conf [Keys]) and the P2P directory file ([P2P] Directory) of the transport layer.
// The engine reads no files of its own.

void globalConfigureCameraEngine();
