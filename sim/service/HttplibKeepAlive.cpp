// Replaces cpp-httplib's httplib::detail::keep_alive, the wait of a kept-alive connection for its next request.
//
// The library's own wait polls the socket for 10 ms and sleeps 1 ms in turn: about 180 wake-ups a second for
// each idle connection, for as long as it stays idle (up to the server's keep-alive time, 600 s here). This one
// sleeps in one poll until the request comes, the connection is shut down (a stop, see ShutDownConnections in
// SimServer.cpp) or the idle time is over.
//
// Written against cpp-httplib 0.11.4 as Debian 12 builds it: a shared library (libcpp-httplib.so.0.11) whose own
// calls of this function go through the dynamic linker, so that the definition in the program is the one they
// reach. Another version may name or shape the function differently, and another build may bind the library's
// calls inside it; either way this definition would still link and replace nothing. So the version is checked
// here, and after every link CheckKeepAliveReplaced.cmake checks that the program exports this definition and
// that the library reaches the function through the dynamic linker.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include <poll.h>

#include <httplib.h>

namespace {
constexpr bool SameText(const char* szLeft, const char* szRight) {
    return *szLeft == *szRight && (*szLeft == '\0' || SameText(szLeft + 1, szRight + 1));
}
}  // namespace

static_assert(SameText(CPPHTTPLIB_VERSION, "0.11.4"),
              "sim/service/HttplibKeepAlive.cpp replaces cpp-httplib 0.11.4's httplib::detail::keep_alive: see "
              "whether this version still has that function with that signature, called through the dynamic "
              "linker, and adapt the replacement before changing the version named here");

namespace httplib {
namespace detail {
bool keep_alive(socket_t sock, time_t keep_alive_timeout_sec);

bool keep_alive(socket_t sock, time_t keep_alive_timeout_sec) {
    using namespace std::chrono;
    const steady_clock::time_point deadline = steady_clock::now() + seconds(keep_alive_timeout_sec);
    for (;;) {
        const milliseconds left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() < 0) {
            return false;
        }
        pollfd descriptor{sock, POLLIN, 0};
        const int iReady = ::poll(&descriptor, 1, int(std::min<milliseconds::rep>(left.count() + 1, INT_MAX)));
        if (iReady > 0) {
            return true;
        }
        if (iReady < 0 && errno != EINTR) {
            return false;
        }
    }
}
}  // namespace detail
}  // namespace httplib
