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
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "servers/common/JsonLog.h"

namespace courseware {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Access lines are queued in memory and written by a thread of their own: a log disk that
// stalls (a full page cache, a slow journal) must not stall the network threads. Each network
// thread queues into a buffer of its own (one lock shared by all would be taken by every
// request of every thread); past kMaxPending bytes in one, lines are dropped and counted
// rather than growing without end.
constexpr std::size_t kMaxPending = 4 << 20;
struct ThreadBuffer {
    std::mutex mutex;  // its thread and the writer
    std::string text;
    std::uint64_t dropped = 0;
};
struct Output {
    std::mutex mutex;  // guards buffers, stop
    std::condition_variable wake;
    std::vector<std::shared_ptr<ThreadBuffer>> buffers;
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
thread_local std::shared_ptr<ThreadBuffer> t_buffer;

ThreadBuffer& MyBuffer() {
    if (!t_buffer) {
        t_buffer = std::make_shared<ThreadBuffer>();
        std::lock_guard lock(g_out.mutex);
        g_out.buffers.push_back(t_buffer);
    }
    return *t_buffer;
}

// Writes what every thread queued, then `line` (a server event) if given.
void WritePending(const std::string* line = nullptr) {
    std::string text;
    std::uint64_t dropped = 0;
    {
        std::lock_guard lock(g_out.mutex);
        for (auto& b : g_out.buffers) {
            std::lock_guard own(b->mutex);
            if (text.empty()) {
                text.swap(b->text);
            } else {
                text += b->text;
                b->text.clear();
            }
            dropped += std::exchange(b->dropped, 0);
        }
        // The buffers of threads that ended, once empty.
        std::erase_if(g_out.buffers, [](auto& b) { return b.use_count() == 1 && b->text.empty(); });
    }
    if (dropped) text += "{\"event\":\"log_lines_dropped\",\"lines\":" + std::to_string(dropped) + "}\n";
    if (line) text += *line + "\n";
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

void AppendJsonText(std::string& out, std::string_view s) { servers::AppendJsonString(out, s); }

std::string JsonText(std::string_view s) {
    std::string out;
    AppendJsonText(out, s);
    return out;
}

void AppendDigits(std::string& out, unsigned value, int width) {
    char d[10];
    for (int i = width - 1; i >= 0; --i, value /= 10) d[i] = static_cast<char>('0' + value % 10);
    out.append(d, static_cast<std::size_t>(width));
}

// "2026-12-23T04:05:06.789Z"; the part up to the second is made once a second per thread.
void AppendNow(std::string& out) {
    thread_local time_t second = -1;
    thread_local std::string prefix;
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    time_t t = static_cast<time_t>(ms / 1000);
    if (t != second) {
        tm utc{};
        gmtime_r(&t, &utc);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.", utc.tm_year + 1900, utc.tm_mon + 1,
                      utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        prefix = buf;
        second = t;
    }
    out += prefix;
    AppendDigits(out, static_cast<unsigned>(ms % 1000), 3);
    out.push_back('Z');
}

// Milliseconds with three decimals, from microseconds.
void AppendMs(std::string& out, std::int64_t us) {
    if (us < 0) us = 0;
    out += std::to_string(us / 1000);
    out.push_back('.');
    AppendDigits(out, static_cast<unsigned>(us % 1000), 3);
}

using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// Sockets, timers and streams bound to an io_context's own executor type rather than the
// type-erased one: each operation would otherwise copy and destroy a type-erased executor.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Acceptor = asio::basic_socket_acceptor<tcp, Executor>;
using TcpStream = beast::basic_stream<tcp, Executor, beast::unlimited_rate_policy>;

}  // namespace

void LogLine(const std::string& json) { WritePending(&json); }
std::string JsonString(std::string_view text) { return JsonText(text); }

// A TLS context with the certificate and key files read now.
static std::shared_ptr<asio::ssl::context> MakeTls(const HttpsServer::Options& opt) {
    auto ssl = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                     asio::ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(ssl->native_handle(), TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(ssl->native_handle(), TLS1_3_VERSION);  // whatever a later OpenSSL adds
    beast::error_code ec;
    ssl->use_certificate_chain_file(opt.certFile, ec);
    if (ec) throw std::runtime_error("cannot read the certificate " + opt.certFile + ": " + ec.message());
    ssl->use_private_key_file(opt.keyFile, asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot read the private key " + opt.keyFile + ": " + ec.message());
    if (SSL_CTX_check_private_key(ssl->native_handle()) != 1)
        throw std::runtime_error("the private key " + opt.keyFile + " does not match the certificate " + opt.certFile);
    return ssl;
}

struct HttpsServer::Impl {
    Options opt;
    WebHandler& handler;
    // Replaced whole on a reload; each session keeps the one it began with.
    std::mutex sslMutex;
    std::shared_ptr<asio::ssl::context> ssl;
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
    std::shared_ptr<asio::ssl::context> Tls() {
        std::lock_guard lock(sslMutex);
        return ssl;
    }
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Socket socket, HttpsServer::Impl& server, std::shared_ptr<asio::ssl::context> tls)
        : server_(server), tls_(std::move(tls)), stream_(std::move(socket), *tls_) {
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
            drain_ = true;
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
        // Every X-Forwarded-For line, in order: a hop may add its own line rather than append.
        for (auto [it, end] = req.equal_range("X-Forwarded-For"); it != end; ++it) {
            if (!w.forwardedFor.empty()) w.forwardedFor += ", ";
            w.forwardedFor.append(it->value().data(), it->value().size());
        }
        for (auto [it, end] = req.equal_range(http::field::cookie); it != end; ++it) {
            if (!w.cookie.empty()) w.cookie += "; ";
            w.cookie.append(it->value().data(), it->value().size());
        }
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
        server_.handler.Responded(target_, r.status);
        std::size_t size = r.body ? r.body->size() : 0;
        out_.clear();
        out_ += "HTTP/1.1 ";
        out_ += std::to_string(r.status);
        out_ += ' ';
        auto reason = http::obsolete_reason(static_cast<http::status>(r.status));
        out_.append(reason.data(), reason.size());
        out_ += "\r\nServer: wardsim-courseware\r\nContent-Type: ";
        out_ += r.contentType;
        out_ += "\r\n";
        out_ += r.headers;
        out_ += "Content-Length: ";
        out_ += std::to_string(size);
        out_ += keepAlive_ ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
        if (r.body && method_ != "HEAD") out_ += *r.body;
        if (server_.opt.accessLog) {
            auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_).count();
            std::string_view path(target_);
            path = path.substr(0, path.find('?'));
            ThreadBuffer& b = MyBuffer();
            std::lock_guard lock(b.mutex);
            if (b.text.size() > kMaxPending) {
                ++b.dropped;
            } else {
                std::string& line = b.text;
                line += "{\"time\":\"";
                AppendNow(line);
                line += "\",\"remote\":";
                AppendJsonText(line, remote_);
                line += ",\"method\":";
                AppendJsonText(line, method_);
                line += ",\"path\":";
                AppendJsonText(line, path);
                line += ",\"status\":";
                line += std::to_string(r.status);
                line += ",\"bytes\":";
                line += std::to_string(size);
                line += ",\"ms\":";
                AppendMs(line, us);
                line += "}\n";
            }
        }
        // The reply gets a time limit of its own: a save answered after a slow commit must not
        // inherit what was left of the read's, and a client that stops reading is let go.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(server_.opt.readTimeoutSeconds));
        asio::async_write(stream_, asio::buffer(out_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            --self->server_.inFlight;
            if (ec) return;
            if (self->keepAlive_) self->Read();
            else if (self->drain_) self->Drain();
            else self->Close();
        });
    }

    // After refusing a request that was not read to its end: what the client still sends is read
    // and dropped for a little while, up to a bound, because closing with unread data resets the
    // connection, and a client still sending its body would then lose the refusal.
    void Drain() {
        constexpr std::size_t kScratch = 16 * 1024, kMaxDrained = 1024 * 1024;
        if (!scratch_) {
            scratch_ = std::make_unique<char[]>(kScratch);
            beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
        }
        stream_.async_read_some(asio::buffer(scratch_.get(), kScratch),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kMaxDrained) return self->Close();
                                    self->Drain();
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
    std::shared_ptr<asio::ssl::context> tls_;  // outlives stream_
    beast::ssl_stream<TcpStream> stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string out_;  // the reply being written; its capacity is kept for the next
    std::string remote_, method_, target_;
    bool keepAlive_ = false, drain_ = false;
    std::unique_ptr<char[]> scratch_;  // only while draining
    std::size_t drained_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::thread::id thread_ = std::this_thread::get_id();  // its io_context's: made by its acceptor
};

}  // namespace

void HttpsServer::Impl::Accept(Worker& w) {
    w.acceptor->async_accept([this, &w](beast::error_code ec, Socket socket) {
        if (ec == asio::error::operation_aborted || !w.acceptor->is_open()) return;
        if (!ec) std::make_shared<Session>(std::move(socket), *this, Tls())->Run();
        Accept(w);
    });
}

HttpsServer::HttpsServer(Options options, WebHandler& handler) : impl_(std::make_unique<Impl>(std::move(options), handler)) {}

HttpsServer::~HttpsServer() { Stop(0); }

std::uint16_t HttpsServer::Start() {
    Impl& s = *impl_;
    s.ssl = MakeTls(s.opt);
    beast::error_code ec;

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

void HttpsServer::Reload() {
    auto fresh = MakeTls(impl_->opt);
    std::lock_guard lock(impl_->sslMutex);
    impl_->ssl = std::move(fresh);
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
