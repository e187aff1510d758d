/*
 * Listens on a loopback port the kernel picks and serves one connection at a time on its own
 * thread. Each connection whose hello arrives is put to `decide`, and then left unanswered,
 * refused, or turned into a session that waits in a queue. The accept thread and the test share
 * the queue and the last hello under one mutex. A test sets `decide` before its client connects,
 * because the accept thread calls it without that lock.
 */
#pragma once
// Test equipment: the device end of PPPP sessions on loopback. It accepts connections, answers each hello
// through `decide` and keeps the sessions for the test to drive (waitSession).

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pppp/PPPPSession.h"
#include "pppp/PPPP_API.h"

class FakePPPPDevice {
public:
    // Result and mode of the welcome, or no answer at all.
    struct Answer {
        // A negative result is sent and the connection then closed; zero or above opens a session.
        int result = 0;
        uint8_t mode = PPPP_MODE_P2P;
        bool silent = false;
    };
    std::function<Answer(const pppp::Hello&)> decide = [](const pppp::Hello&) { return Answer{}; };

    FakePPPPDevice() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0, so bind picks a free one and getsockname reads it back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listen, 8);
        m_thread = std::thread([this] { acceptLoop(); });
    }
    // The shutdown makes the blocked accept fail, which ends the loop so that join can return;
    // after that m_silent needs no lock.
    ~FakePPPPDevice() {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
        for (int fd : m_silent) {
            ::close(fd);
        }
    }
    int port() const { return m_port; }
    // Hands out each session once, oldest first, or null after 500 waits of 10 ms (about 5 s). The
    // lock is dropped while sleeping so that the accept thread can add one.
    std::shared_ptr<pppp::Session> waitSession() {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                if (!m_sessions.empty()) {
                    auto session = m_sessions.front();
                    m_sessions.erase(m_sessions.begin());
                    return session;
                }
            }
            QThread::msleep(10);
        }
        return nullptr;
    }
    pppp::Hello lastHello() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_lastHello;
    }

private:
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) {
                return;
            }
            pppp::Hello hello;
            if (!pppp::receiveHello(fd, &hello, 2000)) {
                ::close(fd);
                continue;
            }
            const Answer answer = decide(hello);
            // Held across the welcome: a client that has its answer will find its hello in
            // lastHello().
            std::lock_guard<std::mutex> guard(m_mutex);
            m_lastHello = hello;
            if (answer.silent) {
                // Kept open until the destructor, so the client meets silence and not a closed
                // connection.
                m_silent.push_back(fd);
                continue;
            }
            pppp::sendWelcome(fd, answer.result, answer.mode);
            if (answer.result < 0) {
                ::close(fd);
                continue;
            }
            m_sessions.push_back(std::make_shared<pppp::Session>(fd));
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<pppp::Session>> m_sessions;
    std::vector<int> m_silent;
    pppp::Hello m_lastHello;
};
