#pragma once
// The HTTPS front of the courseware server, kept apart so that only HttpsServer.cpp includes
// Asio and Beast. One io_context per thread, each with its own SO_REUSEPORT acceptor on the same
// port: the kernel spreads connections and no lock is shared on the request path.
// TLS 1.2 and 1.3 only. Limits: a request body of 64 KiB, headers of 8 KiB; a request must arrive
// whole (and an idle keep-alive connection must send its next one) within the read time limit,
// and a reply must be taken within the same time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace courseware {

struct WebRequest {
    std::string method;   // "GET", "POST", ...
    std::string target;   // path and query as sent
    std::string contentType;
    std::string body;
    std::string remote;   // client address without port
    std::string forwardedFor;  // X-Forwarded-For as sent (believed only from trusted hops)
    std::string cookie;        // Cookie, every line joined with "; "
};

struct WebResponse {
    int status = 200;
    const char* contentType = "text/xml; charset=utf-8";  // a literal
    std::shared_ptr<const std::string> body;
    std::string headers;  // more header lines, each ending in "\r\n" (cookies, security headers)
};

// Called once per response; from any thread.
using Respond = std::function<void(WebResponse)>;

class WebHandler {
public:
    virtual ~WebHandler() = default;
    virtual void Handle(WebRequest&& request, Respond respond) = 0;
    // Each answer as it goes out, those the server makes itself (a request that did not parse)
    // included; from the network threads.
    virtual void Responded(std::string_view /*target*/, int /*status*/) {}
};

class HttpsServer {
public:
    struct Options {
        std::string address = "127.0.0.1";
        std::uint16_t port = 8443;  // 0: any free port
        int threads = 1;
        std::string certFile, keyFile;  // PEM: certificate chain and private key
        std::size_t bodyLimit = 64 * 1024;
        int readTimeoutSeconds = 15;
        bool accessLog = true;  // one JSON line per request on standard output
    };

    HttpsServer(Options options, WebHandler& handler);
    ~HttpsServer();

    // Binds and starts the threads; the port in use (throws std::runtime_error on failure).
    std::uint16_t Start();
    // Stops accepting, lets answers in progress go out (up to `graceSeconds`), then ends.
    void Stop(int graceSeconds = 5);
    // Reads the certificate and key files again for the connections accepted from now on; those
    // already open keep theirs. Throws std::runtime_error (and keeps the old ones) when they do
    // not read or do not match.
    void Reload();

    struct Impl;  // the Asio side, in HttpsServer.cpp

private:
    std::unique_ptr<Impl> impl_;
};

// One JSON line on standard output, written whole (also used for the server's own events).
void LogLine(const std::string& json);
// `text` as a JSON string (quotes included), control and non-ASCII bytes escaped.
std::string JsonString(std::string_view text);

}  // namespace courseware
