/*
 * Runs the room server as a child process and talks to it over TLS on loopback with plain sockets
 * and OpenSSL. Start launches it and reads the two ports from its log, so the ports and Options
 * are of use only after Start has succeeded. The one-shot helpers each build a context, connect,
 * shake hands, do their work and free everything again. RawLink holds the same three pieces for
 * its lifetime and adds an input buffer, which Read fills from the socket and empties one frame at
 * a time.
 */
#include "RoomsProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace wardtest {

// The log path is built from the member, since the parameter has been moved from by then; this
// relies on dataDir_ being declared before child_.
RoomsProcess::RoomsProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs)
    : dataDir_(std::move(dataDir)), extra_(std::move(extraArgs)), child_(dataDir_ / "rooms.log") {
    std::filesystem::create_directories(dataDir_);
}

bool RoomsProcess::Start(std::string* output) {
    // Port 0 lets the system pick free ports, so servers do not collide; the log line is then the
    // only place to learn them.
    std::vector<std::string> args = {ROOMS_BINARY, "--dev", "--data-dir", dataDir_.string(), "--port", "0", "--http-port", "0"};
    args.insert(args.end(), extra_.begin(), extra_.end());
    bool up = child_.Start(args, [this](const std::string& out) {
        auto at = out.find("\"event\":\"listening\"");
        // The output may be seen while the line is half written. Waiting for its newline keeps a
        // port such as 41873 from being read as 418.
        if (at == std::string::npos || out.find('\n', at) == std::string::npos) return false;
        auto p = out.find("\"port\":", at), h = out.find("\"httpPort\":", at);
        // 7 and 11 are the lengths of the two quoted keys with their colons; stoi stops at the
        // first character that is not a digit.
        port_ = std::stoi(out.substr(p + 7));
        httpPort_ = std::stoi(out.substr(h + 11));
        return true;
    });
    if (!up && output) *output = Output();
    return up;
}

engine::RoomConnectOptions RoomsProcess::Options() const {
    engine::RoomConnectOptions o;
    o.host = "localhost";
    o.port = port_;
    o.httpPort = httpPort_;
    o.caFile = caFile().string();
    o.zone = "kelvra";
    o.pollIntervalMs = 500;
    return o;
}

// The condition is tested after each pump and before the clock, so it gets at least one try even
// with zero seconds, and success on the last pass still counts.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address still has port 0, so the system chooses one, and getsockname reads back which.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);  // bound but never listened on, and now free: a connect is refused
    return ntohs(a.sin_port);
}

namespace {
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
// The server name is set twice for two purposes: once to be sent in the handshake, once to be
// checked against the certificate. On failure the caller still owns the socket; SSL_free does not
// close a descriptor set this way, so callers close it themselves.
SSL* Handshake(int fd, SSL_CTX* ctx) {
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set_tlsext_host_name(ssl, "localhost");
    SSL_set1_host(ssl, "localhost");
    if (SSL_connect(ssl) != 1) {
        SSL_free(ssl);
        return nullptr;
    }
    return ssl;
}
SSL_CTX* Context(const std::string& caFile) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr);
    // Makes the handshake fail unless the certificate chains to caFile, so a reply through any of
    // these helpers also shows that the certificate was accepted.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    return ctx;
}
}  // namespace

int HttpsGet(const std::string&, int port, const std::string& caFile, const std::string& target, std::string* body) {
    SSL_CTX* ctx = Context(caFile);
    int fd = Connect(port);
    SSL* ssl = fd >= 0 ? Handshake(fd, ctx) : nullptr;
    int status = 0;
    if (ssl) {
        // The close header matters: the loop below reads until the server ends the connection.
        std::string req = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, req.data(), static_cast<int>(req.size()));
        std::string reply;
        char buf[4096];
        int n;
        while ((n = SSL_read(ssl, buf, sizeof buf)) > 0) reply.append(buf, static_cast<std::size_t>(n));
        // The prefix is nine characters, so "HTTP/1.1 200 OK" gives 200. Without it the status
        // stays 0, as it does when connecting fails.
        if (reply.rfind("HTTP/1.1 ", 0) == 0) status = std::atoi(reply.c_str() + 9);
        auto at = reply.find("\r\n\r\n");
        if (body && at != std::string::npos) *body = reply.substr(at + 4);
        SSL_free(ssl);
    }
    if (fd >= 0) close(fd);
    SSL_CTX_free(ctx);
    return status;
}

namespace {
std::string Fingerprint(X509* cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!cert || X509_digest(cert, EVP_sha256(), md, &n) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    // High half first, then low: 0xA7 becomes "a7", and the 32 bytes become 64 digits. Served and
    // stored certificates both pass through here, so their strings can be compared directly.
    for (unsigned int i = 0; i < n; ++i) out += hex[md[i] >> 4], out += hex[md[i] & 15];
    return out;
}
}  // namespace

// Opens a new connection on each call and so sees the certificate that new handshakes get, not the
// one older connections were set up with.
std::string ServedCertificate(int port, const std::string& caFile) {
    SSL_CTX* ctx = Context(caFile);
    int fd = Connect(port);
    SSL* ssl = fd >= 0 ? Handshake(fd, ctx) : nullptr;
    std::string out;
    if (ssl) {
        X509* cert = SSL_get1_peer_certificate(ssl);
        out = Fingerprint(cert);
        X509_free(cert);
        SSL_free(ssl);
    }
    if (fd >= 0) close(fd);
    SSL_CTX_free(ctx);
    return out;
}

std::string CertificateFingerprint(const std::string& pemFile) {
    FILE* f = std::fopen(pemFile.c_str(), "r");
    if (!f) return "";
    // Gives null when the file holds no certificate; Fingerprint then returns an empty string and
    // X509_free does nothing.
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    std::string out = Fingerprint(cert);
    X509_free(cert);
    return out;
}

std::string HttpsRaw(int port, const std::string& caFile, const std::string& request, double seconds) {
    SSL_CTX* ctx = Context(caFile);
    int fd = Connect(port);
    SSL* ssl = fd >= 0 ? Handshake(fd, ctx) : nullptr;
    std::string reply;
    if (ssl) {
        SSL_write(ssl, request.data(), static_cast<int>(request.size()));
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // OpenSSL may already hold decrypted bytes while the socket has nothing new, and poll
            // would not see them. The 50 ms slices let the loop look at the deadline again.
            if (SSL_pending(ssl) == 0) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0) continue;
            }
            char buf[4096];
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            reply.append(buf, static_cast<std::size_t>(n));
        }
        SSL_free(ssl);
    }
    if (fd >= 0) close(fd);
    SSL_CTX_free(ctx);
    return reply;
}

// A failed connect or handshake is not reported here: ssl_ stays null, ok() is false, Write
// returns false and Read comes back with nothing.
RawLink::RawLink(int port, const std::string& caFile) {
    ctx_ = Context(caFile);
    fd_ = Connect(port);
    if (fd_ >= 0) ssl_ = Handshake(fd_, static_cast<SSL_CTX*>(ctx_));
}

RawLink::~RawLink() {
    if (ssl_) SSL_free(static_cast<SSL*>(ssl_));
    if (fd_ >= 0) close(fd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

bool RawLink::Write(const std::string& bytes) {
    if (!ssl_) return false;
    return SSL_write(static_cast<SSL*>(ssl_), bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

engine::room::DecodeResult RawLink::Read(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Decoding comes before reading because one SSL_read can bring several frames; the next
        // call then returns the second without touching the socket. Refused frames are returned as
        // well, so a caller sees their error.
        auto r = engine::room::Decode(in_);
        if (r.status != engine::room::DecodeResult::NeedMore) {
            in_.erase(0, r.consumed);
            return r;
        }
        if (!ssl_ || std::chrono::steady_clock::now() > until) return {};
        SSL* ssl = static_cast<SSL*>(ssl_);
        if (SSL_pending(ssl) == 0) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
        }
        char buf[16384];
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) {
            // Timeout and close both return an empty result; this flag is what tells them apart
            // for Closed.
            closed_ = true;
            return {};
        }
        in_.append(buf, static_cast<std::size_t>(n));
    }
}

bool RawLink::ReadUntil(engine::room::Type type, engine::room::Object* body, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        // Each Read gets only the time that is left, so a stream of other frames cannot stretch
        // the wait. Frames passed over are gone for later calls.
        auto r = Read(std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
        if (r.status == engine::room::DecodeResult::NeedMore) return false;
        if (r.status == engine::room::DecodeResult::Frame && r.message.type == type) {
            if (body) *body = r.message.body;
            return true;
        }
    }
    return false;
}

bool RawLink::Closed(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!closed_ && std::chrono::steady_clock::now() < until) {
        // Read returns a buffered frame before it looks at the socket, so leftover input would put
        // off noticing the close.
        in_.clear();  // whatever came is not looked at
        Read(0.1);
    }
    return closed_;
}

}  // namespace wardtest
