#pragma once
// A loopback TCP relay in front of a server that holds back the replies of its first
// connection until released, so a test can make an answer arrive late while TLS stays end
// to end between the app and the real server.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace wardtest {

class HoldingRelay {
public:
    explicit HoldingRelay(int targetPort);
    ~HoldingRelay();
    HoldingRelay(const HoldingRelay&) = delete;
    HoldingRelay& operator=(const HoldingRelay&) = delete;

    int port() const { return port_; }
    int connections() const { return accepted_; }
    // The first connection's held bytes go on, and so does everything after them.
    void Release();

private:
    void AcceptLoop();
    void Pump(int from, int to, bool hold);

    int listenFd_ = -1, target_, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
    std::vector<int> fds_;
    std::vector<std::thread> pumps_;
    std::thread acceptor_;
};

}  // namespace wardtest
