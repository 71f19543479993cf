// The only translation unit of the server that includes Asio and Beast (they are costly to
// compile); everything else talks to it through HttpsServer.h.
#include "servers/courseware/HttpsServer.h"

#include <openssl/ssl.h>

#include <atomic>
#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace courseware {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Access lines are queued in memory and written by a thread of their own: a log disk that
// stalls (a full page cache, a slow journal) must not stall the network threads. Past
// kMaxPending bytes, lines are dropped and counted rather than growing without end.
constexpr std::size_t kMaxPending = 8 << 20;
struct Output {
    std::mutex mutex;  // guards pending, dropped, stop
    std::condition_variable wake;
    std::string pending;
    std::uint64_t dropped = 0;
    bool stop = false;
    std::mutex writeMutex;  // one writer of standard output at a time
    std::thread writer;

    ~Output() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        if (writer.joinable()) writer.join();
    }
};
Output g_out;

void WritePending() {
    std::string text;
    std::uint64_t dropped = 0;
    {
        std::lock_guard lock(g_out.mutex);
        text.swap(g_out.pending);
        std::swap(dropped, g_out.dropped);
    }
    if (dropped) text += "{\"event\":\"log_lines_dropped\",\"lines\":" + std::to_string(dropped) + "}\n";
    std::lock_guard lock(g_out.writeMutex);
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void StartWriter() {
    std::lock_guard lock(g_out.mutex);
    if (g_out.writer.joinable()) return;
    g_out.stop = false;
    g_out.writer = std::thread([] {
        std::unique_lock lock(g_out.mutex);
        while (!g_out.stop) {
            g_out.wake.wait_for(lock, std::chrono::milliseconds(200));
            lock.unlock();
            WritePending();
            lock.lock();
        }
    });
}

void StopWriter() {
    {
        std::lock_guard lock(g_out.mutex);
        g_out.stop = true;
    }
    g_out.wake.notify_one();
    if (g_out.writer.joinable()) g_out.writer.join();
    WritePending();
}

std::string JsonText(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);  // keeps the line valid JSON whatever was sent
            out += buf;
        } else {
            out.push_back(ch);
        }
    }
    return out + "\"";
}

std::string NowText() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    time_t t = std::chrono::system_clock::to_time_t(now);
    tm utc{};
    gmtime_r(&t, &utc);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return buf;
}

// An access line: queued. A server event (`flush`): written at once, after what is queued.
void WriteOut(const std::string& line, bool flush) {
    {
        std::lock_guard lock(g_out.mutex);
        if (!flush && g_out.pending.size() > kMaxPending) {
            ++g_out.dropped;
            return;
        }
        g_out.pending += line;
        g_out.pending.push_back('\n');
    }
    if (flush) WritePending();
}

using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// Sockets, timers and streams bound to an io_context's own executor type rather than the
// type-erased one: each operation would otherwise copy and destroy a type-erased executor.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Acceptor = asio::basic_socket_acceptor<tcp, Executor>;
using TcpStream = beast::basic_stream<tcp, Executor, beast::unlimited_rate_policy>;

}  // namespace

void LogLine(const std::string& json) { WriteOut(json, true); }
std::string JsonString(std::string_view text) { return JsonText(text); }

struct HttpsServer::Impl {
    Options opt;
    WebHandler& handler;
    asio::ssl::context ssl{asio::ssl::context::tls_server};
    struct Worker {
        asio::io_context io{1};
        std::optional<Acceptor> acceptor;
        std::thread thread;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    std::atomic<int> inFlight{0};
    std::atomic<bool> stopping{false};

    Impl(Options o, WebHandler& h) : opt(std::move(o)), handler(h) {}
    void Accept(Worker& w);
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Socket socket, HttpsServer::Impl& server)
        : server_(server), stream_(std::move(socket), server.ssl) {
        beast::error_code ec;
        auto ep = beast::get_lowest_layer(stream_).socket().remote_endpoint(ec);
        if (!ec) remote_ = ep.address().to_string();
        beast::get_lowest_layer(stream_).socket().set_option(tcp::no_delay(true), ec);
    }

    void Run() {
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(server_.opt.readTimeoutSeconds));
        stream_.async_handshake(asio::ssl::stream_base::server,
                                [self = shared_from_this()](beast::error_code ec) {
                                    if (!ec) self->Read();
                                });
    }

private:
    void Read() {
        parser_.emplace();
        parser_->body_limit(server_.opt.bodyLimit);
        parser_->header_limit(8 * 1024);
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(server_.opt.readTimeoutSeconds));
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnRead(ec);
        });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::ssl::error::stream_truncated || ec == asio::error::connection_reset || ec == asio::error::eof)
            return Close();
        started_ = std::chrono::steady_clock::now();
        if (ec) {
            // A request that does not parse or is too large: answer and close.
            bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit;
            if (!parser_->is_header_done() && !tooLarge && buffer_.size() == 0) return Close();
            method_ = "-";
            target_ = "-";
            keepAlive_ = false;
            WebResponse r;
            r.status = tooLarge ? 413 : 400;
            r.contentType = "text/plain; charset=utf-8";
            r.body = std::make_shared<const std::string>(tooLarge ? "request too large\n" : "bad request\n");
            ++server_.inFlight;
            return Write(std::move(r));
        }
        auto& req = parser_->get();
        method_ = std::string(req.method_string());
        target_ = std::string(req.target());
        keepAlive_ = req.keep_alive();
        WebRequest w;
        w.method = method_;
        w.target = target_;
        w.contentType = std::string(req[http::field::content_type]);
        w.body = std::move(req.body());
        w.remote = remote_;
        ++server_.inFlight;
        auto self = shared_from_this();
        // An answer made at once (the top ten, a refusal) is written at once; one from another
        // thread (a save after its commit) goes through the session's own io_context.
        server_.handler.Handle(std::move(w), [self](WebResponse r) {
            if (std::this_thread::get_id() == self->thread_) return self->Write(std::move(r));
            asio::post(self->stream_.get_executor(), [self, r = std::move(r)]() mutable { self->Write(std::move(r)); });
        });
    }

    // Head and body go out as one buffer: one TLS record and one send for a small reply, where
    // a serializer writing them apart costs two of each.
    void Write(WebResponse r) {
        keepAlive_ = keepAlive_ && !server_.stopping.load(std::memory_order_relaxed);
        std::size_t size = r.body ? r.body->size() : 0;
        out_.clear();
        out_ += "HTTP/1.1 ";
        out_ += std::to_string(r.status);
        out_ += ' ';
        auto reason = http::obsolete_reason(static_cast<http::status>(r.status));
        out_.append(reason.data(), reason.size());
        out_ += "\r\nServer: wardsim-courseware\r\nContent-Type: ";
        out_ += r.contentType;
        out_ += "\r\nContent-Length: ";
        out_ += std::to_string(size);
        out_ += keepAlive_ ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
        if (r.body && method_ != "HEAD") out_ += *r.body;
        if (server_.opt.accessLog) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
            std::string path = target_.substr(0, target_.find('?'));
            char dur[32];
            std::snprintf(dur, sizeof dur, "%.3f", ms);
            WriteOut("{\"time\":\"" + NowText() + "\",\"remote\":" + JsonText(remote_) + ",\"method\":" +
                         JsonText(method_) + ",\"path\":" + JsonText(path) + ",\"status\":" + std::to_string(r.status) +
                         ",\"bytes\":" + std::to_string(size) + ",\"ms\":" + dur + "}",
                     false);
        }
        // The reply gets a time limit of its own: a save answered after a slow commit must not
        // inherit what was left of the read's, and a client that stops reading is let go.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(server_.opt.readTimeoutSeconds));
        asio::async_write(stream_, asio::buffer(out_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            --self->server_.inFlight;
            if (ec) return;
            if (self->keepAlive_) self->Read();
            else self->Close();
        });
    }

    void Close() {
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->stream_).socket().shutdown(Socket::shutdown_both, ignored);
        });
    }

    HttpsServer::Impl& server_;
    beast::ssl_stream<TcpStream> stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string out_;  // the reply being written; its capacity is kept for the next
    std::string remote_, method_, target_;
    bool keepAlive_ = false;
    std::chrono::steady_clock::time_point started_;
    std::thread::id thread_ = std::this_thread::get_id();  // its io_context's: made by its acceptor
};

}  // namespace

void HttpsServer::Impl::Accept(Worker& w) {
    w.acceptor->async_accept([this, &w](beast::error_code ec, Socket socket) {
        if (ec == asio::error::operation_aborted || !w.acceptor->is_open()) return;
        if (!ec) std::make_shared<Session>(std::move(socket), *this)->Run();
        Accept(w);
    });
}

HttpsServer::HttpsServer(Options options, WebHandler& handler) : impl_(std::make_unique<Impl>(std::move(options), handler)) {}

HttpsServer::~HttpsServer() { Stop(0); }

std::uint16_t HttpsServer::Start() {
    Impl& s = *impl_;
    s.ssl.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                      asio::ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(s.ssl.native_handle(), TLS1_2_VERSION);
    beast::error_code ec;
    s.ssl.use_certificate_chain_file(s.opt.certFile, ec);
    if (ec) throw std::runtime_error("cannot read the certificate " + s.opt.certFile + ": " + ec.message());
    s.ssl.use_private_key_file(s.opt.keyFile, asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot read the private key " + s.opt.keyFile + ": " + ec.message());

    auto address = asio::ip::make_address(s.opt.address, ec);
    if (ec) throw std::runtime_error("not an address: " + s.opt.address);
    std::uint16_t port = s.opt.port;
    int threads = std::max(1, s.opt.threads);
    for (int i = 0; i < threads; ++i) {
        auto w = std::make_unique<Impl::Worker>();
        w->acceptor.emplace(w->io);
        tcp::endpoint ep(address, port);
        w->acceptor->open(ep.protocol(), ec);
        if (!ec) w->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) w->acceptor->set_option(ReusePort(true), ec);
        if (!ec) w->acceptor->bind(ep, ec);
        if (!ec) w->acceptor->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) throw std::runtime_error("cannot listen on " + s.opt.address + ":" + std::to_string(port) + ": " + ec.message());
        port = w->acceptor->local_endpoint().port();  // the first acceptor picks it when 0 was asked
        s.Accept(*w);
        s.workers.push_back(std::move(w));
    }
    StartWriter();
    for (auto& w : s.workers) w->thread = std::thread([io = &w->io] { io->run(); });
    return port;
}

void HttpsServer::Stop(int graceSeconds) {
    Impl& s = *impl_;
    if (s.stopping.exchange(true) && s.workers.empty()) return;
    for (auto& w : s.workers)
        asio::post(w->io, [&w = *w] {
            beast::error_code ignored;
            if (w.acceptor) w.acceptor->close(ignored);
        });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(graceSeconds);
    while (s.inFlight.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& w : s.workers) w->io.stop();
    for (auto& w : s.workers)
        if (w->thread.joinable()) w->thread.join();
    StopWriter();
}


}  // namespace courseware
