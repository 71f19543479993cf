#pragma once
// The sockets of wardsim-rooms, kept apart so that only RoomNetwork.cpp includes Asio: TLS
// frames on the direct port; on the HTTP-tunnel port, TLS HTTP/1.1 with the tunnel's long-poll
// (/tunnel/open, /tunnel/send, /tunnel/poll), the health page /healthz and /metrics. One thread runs the
// sockets and the RoomServer, so the rooms need no locks.
#include <cstdint>
#include <memory>
#include <string>

#include "servers/rooms/RoomServer.h"

namespace rooms {

class RoomNetwork {
public:
    struct Options {
        std::string address = "127.0.0.1";
        std::uint16_t port = 9090;      // 0: any free port
        std::uint16_t httpPort = 8080;  // 0: any free port
        std::string certFile, keyFile;
        std::size_t maxQueuedBytes = 4 << 20;  // a client that reads nothing is closed past this
        int pollHoldMs = 5000;                 // a tunnel poll waits this long for frames
        double tunnelSeconds = 10;             // a tunnel session with no poll for this long is gone
        int handshakeSeconds = 10;
    };

    RoomNetwork(Options options, RoomServer::Options serverOptions);
    ~RoomNetwork();

    // Binds both ports and starts the thread; throws std::runtime_error on failure.
    void Start();
    // Reads the certificate and key files again for the connections made from now on (SIGHUP):
    // no connection or room is touched. When they cannot be used the old ones stay, the log
    // says why, and this returns false.
    bool Reload(std::string* error = nullptr);
    std::uint16_t port() const;
    std::uint16_t httpPort() const;
    // Says goodbye to every client, lets that go out (up to `graceSeconds`), then ends.
    void Stop(int graceSeconds = 2);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rooms
