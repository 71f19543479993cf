#pragma once
// The real wardsim-rooms as a child process on free loopback ports with its own data directory
// (and so its own CA from --dev), and helpers to pump clients in real time.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/RoomClient.h"
#include "support/ChildProcess.h"

namespace wardtest {

class RoomsProcess {
public:
    explicit RoomsProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs = {});

    // Starts it and waits for its "listening" line; false (with the output) when it did not come.
    bool Start(std::string* output = nullptr);
    void Signal(int sig) { child_.Signal(sig); }
    // The exit status (waits up to `seconds`); -1 if still running.
    int Wait(double seconds) { return child_.Wait(seconds); }
    std::string Output() const { return child_.Output(); }

    int port() const { return port_; }
    int httpPort() const { return httpPort_; }
    std::filesystem::path caFile() const { return dataDir_ / "dev-ca.pem"; }

    // Options for a client of this server (direct first, then the tunnel).
    engine::RoomConnectOptions Options() const;

private:
    std::filesystem::path dataDir_;
    std::vector<std::string> extra_;
    ChildProcess child_;
    int port_ = 0, httpPort_ = 0;
};

// Calls `pump` until `done` or `seconds` passed, sleeping a little in between.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, double seconds = 10);
// A port nothing listens on.
int ClosedPort();
// GET over TLS from the tunnel port; the status (0 on failure) and the body.
int HttpsGet(const std::string& host, int port, const std::string& caFile, const std::string& target, std::string* body);
// Sends `request` as it stands over TLS and returns all that comes back until the server closes
// or `seconds` pass ("" when the TLS handshake fails, e.g. the certificate is not trusted).
std::string HttpsRaw(int port, const std::string& caFile, const std::string& request, double seconds = 5);

// The SHA-256 of the certificate the server at `port` presents ("" when the handshake fails),
// and of the first certificate in a PEM file.
std::string ServedCertificate(int port, const std::string& caFile);
std::string CertificateFingerprint(const std::string& pemFile);

// A blocking TLS connection that sends raw bytes and reads frames, for the bad-input cases.
class RawLink {
public:
    RawLink(int port, const std::string& caFile);
    ~RawLink();
    bool ok() const { return ssl_ != nullptr; }
    bool Write(const std::string& bytes);
    // The next frame within `seconds`; status NeedMore on timeout or close.
    engine::room::DecodeResult Read(double seconds = 5);
    // Reads until a frame of `type` comes (others are skipped); false on timeout or close.
    bool ReadUntil(engine::room::Type type, engine::room::Object* body = nullptr, double seconds = 5);
    bool Closed(double seconds = 5);  // true when the server closes within the time

private:
    int fd_ = -1;
    void* ctx_ = nullptr;
    void* ssl_ = nullptr;
    std::string in_;
    bool closed_ = false;
};

}  // namespace wardtest
