#pragma once
// The room link's connection, kept apart so that only RoomTransport.cpp includes Asio: TLS over
// TCP to the direct port, else (when allowed) TLS HTTP long-polling to the tunnel port.
// Everything runs on the transport's own thread; the callbacks come from there and must only
// queue. Close() stops the thread: no callback runs after it returns.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/RoomProtocol.h"

namespace engine::room {

struct TransportOptions {
    std::string host = "localhost";
    int port = 9090;
    int httpPort = 8080;
    bool useHttpTunnel = true;   // fall back to the tunnel when the direct port fails
    int pollIntervalMs = 500;    // between two polls that brought nothing
    std::string caFile;          // an extra trusted CA (PEM) besides the system's
    int connectTimeoutMs = 8000;
};

class TransportEvents {
public:
    virtual ~TransportEvents() = default;
    virtual void OnConnected(bool tunnel) = 0;
    virtual void OnConnectFailed(const std::string& error) = 0;
    virtual void OnTunnelAttempt() = 0;
    virtual void OnFrame(Message message) = 0;
    // A whole frame the decoder refused; the link goes on.
    virtual void OnBadFrame(const std::string& error) = 0;
    // After OnConnected only; `reason` says why.
    virtual void OnClosed(const std::string& reason) = 0;
};

class Transport {
public:
    virtual ~Transport() = default;
    // Starts connecting at once.
    static std::unique_ptr<Transport> Open(const TransportOptions& options, TransportEvents& events);
    // Thread-safe; a whole encoded frame. Dropped when not connected.
    virtual void Send(std::string frame) = 0;
    // Closes at once and stops the thread.
    virtual void Close() = 0;
};

}  // namespace engine::room
