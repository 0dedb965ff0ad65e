#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, for tests. Register routes on `http` first,
// then Start(); the destructor stops it.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/MainThreadQueue.h"

namespace nl::test {

class LoopbackServer {
public:
    httplib::Server http;

    ~LoopbackServer() { Stop(); }

    /// Binds a free loopback port and serves on a thread until Stop().
    void Start() {
        // One request per connection: a kept-alive connection of a long-lived client would hold
        // the server's stop for its keep-alive time-out.
        http.set_keep_alive_max_count(1);
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        stopping_.store(true);
        if (thread_.joinable()) {
            http.stop();
            thread_.join();
        }
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// Slow handlers poll this to give up when the test ends.
    bool Stopping() const { return stopping_.load(); }
    /// Sleeps up to `seconds`, returning early when the server stops.
    void Nap(double seconds) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!Stopping() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    /// A loopback port that nothing listens on (bound once, then released).
    static int FreePort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

/// Drains the main-thread queue until `done()` or `seconds` pass; true when `done()` held.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        MainThreadQueue::Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    MainThreadQueue::Drain();
    return done();
}

}  // namespace nl::test
