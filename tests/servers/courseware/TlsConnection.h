#pragma once
// A raw TLS connection to the test server, for what the app's client does not send (headers of
// a load balancer, old protocol versions, a trickled request).
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wardtest {

// A raw TLS connection to the server, trusting the test's CA, at the protocol versions given.
class TlsConnection {
public:
    TlsConnection(int port, const std::string& caFile, int minVersion = TLS1_2_VERSION, int maxVersion = TLS1_3_VERSION) {
        ctx_ = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_security_level(ctx_, 0);  // let the client offer old versions: the server must refuse them
        SSL_CTX_set_min_proto_version(ctx_, minVersion);
        SSL_CTX_set_max_proto_version(ctx_, maxVersion);
        SSL_CTX_load_verify_locations(ctx_, caFile.c_str(), nullptr);
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd_);
        SSL_set_tlsext_host_name(ssl_, "localhost");
        SSL_set1_host(ssl_, "localhost");
        connected_ = SSL_connect(ssl_) == 1;
    }
    ~TlsConnection() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) close(fd_);
        SSL_CTX_free(ctx_);
    }
    bool connected() const { return connected_; }
    int version() const { return SSL_version(ssl_); }
    bool Send(std::string_view bytes) { return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) > 0; }
    // Reads until `count` whole replies with Content-Length bodies came, or the server closed.
    std::string Read(int count) {
        auto replies = [&](const std::string& in) {
            int n = 0;
            for (std::size_t pos = 0;; ++n) {
                auto end = in.find("\r\n\r\n", pos);
                if (end == std::string::npos) return n;
                auto len = in.find("Content-Length: ", pos);
                std::size_t body = len < end ? std::stoul(in.substr(len + 16)) : 0;
                if (static_cast<std::size_t>(n) < skipBody.size() && skipBody[n]) body = 0;
                if (in.size() < end + 4 + body) return n;
                pos = end + 4 + body;
            }
        };
        std::string in;
        char buf[4096];
        while (replies(in) < count) {
            int n = SSL_read(ssl_, buf, sizeof buf);
            if (n <= 0) break;
            in.append(buf, static_cast<std::size_t>(n));
        }
        return in;
    }

    // True once the server has sent something (or closed) within `ms`.
    bool WaitReadable(int ms) {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    // One request and its reply (head and body).
    std::string Request(const std::string& method, const std::string& path, const std::string& body = "",
                        const std::string& extraHeaders = "") {
        std::string req = method + " " + path + " HTTP/1.1\r\nHost: localhost\r\n" + extraHeaders;
        if (method == "POST")
            req += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\n";
        req += "\r\n" + body;
        if (!Send(req)) return "";
        return Read(1);
    }

    std::vector<bool> skipBody;  // replies to HEAD carry a length but no body

private:
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace wardtest
