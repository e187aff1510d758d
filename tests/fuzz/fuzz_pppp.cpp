// Fuzz entry of the PPPP session (platform/pppp/PPPPSession): the first byte picks what the input is, the
// rest is what the peer sends on the socket:
//   even: the stream of a session after its opening exchange (frames of {channel u8, length u32, bytes} on
//         six channels and the keep-alive), read back on every channel until the session ends;
//   odd:  the opening hello as a device receives it.
// The session runs on one end of a socket pair as on a connected TCP socket; the input is written to the
// other end, which is then shut, so that the session always ends.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <thread>

#include "pppp/PPPPSession.h"
#include "pppp/PPPP_API.h"

namespace {

void SendAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        return 0;
    }
    // The peer writes on a thread of its own: a session that stops reading must not block the entry.
    std::thread peer([&] {
        SendAll(fds[1], data + 1, size - 1);
        ::shutdown(fds[1], SHUT_WR);
    });
    if (data[0] % 2 == 1) {
        pppp::Hello hello;
        (void)pppp::receiveHello(fds[0], &hello, 2000);
        ::close(fds[0]);
    } else {
        pppp::Session session(fds[0]);
        char buffer[4096];
        for (int channel = 0; channel < pppp::kChannelCount; ++channel) {
            // Reads wait for the session's end (the peer's close), then hand over what is left.
            for (;;) {
                int got = sizeof buffer;
                if (session.read(channel, buffer, &got, PPPP_WAIT_FOREVER) != 0 || got == 0) {
                    break;
                }
            }
        }
    }
    peer.join();
    ::close(fds[1]);
    return 0;
}
