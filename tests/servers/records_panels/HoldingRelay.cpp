/*
 * Accepts clients on a loopback port picked by the system and pairs each with a new connection to
 * the target, served by two threads, one per direction. The server-to-client thread of the first
 * pair waits after its first read until Release or the destructor lets it go. While the acceptor
 * runs, m_ guards the lists of sockets and threads.
 */
#include "HoldingRelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wardtest {

namespace {
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}
}  // namespace

HoldingRelay::HoldingRelay(int targetPort) : target_(targetPort) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listenFd_, 16);
    socklen_t len = sizeof a;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The acceptor is joined first so that the lists stop growing. Shutting the sockets down then
// wakes threads blocked in recv, and closing waits until they are joined, so no descriptor number
// is reused under them.
HoldingRelay::~HoldingRelay() {
    stop_ = true;
    cv_.notify_all();
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(m_);
        for (int fd : fds_) shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : pumps_) t.join();
    for (int fd : fds_) close(fd);
    close(listenFd_);
}

void HoldingRelay::Release() {
    std::lock_guard<std::mutex> lock(m_);
    released_ = true;
    cv_.notify_all();
}

void HoldingRelay::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stop_ when no client comes.
        if (poll(&p, 1, 50) <= 0) continue;
        int client = accept(listenFd_, nullptr, nullptr);
        if (client < 0) continue;
        int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(target_);
        if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(client);
            close(server);
            continue;
        }
        // Counted after the target has accepted, so a failed attempt does not use up the hold.
        bool hold = ++accepted_ == 1;
        std::lock_guard<std::mutex> lock(m_);
        fds_.push_back(client);
        fds_.push_back(server);
        pumps_.emplace_back([this, client, server] { Pump(client, server, false); });
        pumps_.emplace_back([this, client, server, hold] { Pump(server, client, hold); });
    }
}

void HoldingRelay::Pump(int from, int to, bool hold) {
    char buf[16384];
    for (;;) {
        ssize_t n = recv(from, buf, sizeof buf, 0);
        if (n <= 0) break;
        if (hold) {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [this] { return released_ || stop_.load(); });
            if (stop_) break;
        }
        for (ssize_t sent = 0; sent < n;) {
            ssize_t k = send(to, buf + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
            if (k <= 0) return;
            sent += k;
        }
    }
    // Passes the end of the stream on while the other direction stays open.
    shutdown(to, SHUT_WR);
}

}  // namespace wardtest
