// The only client file that includes Asio (design: keep its compile cost in one place).
#include "engine/net/RoomTransport.h"

#include <openssl/ssl.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::room {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using SslStream = asio::ssl::stream<tcp::socket>;

constexpr const char* kLost = "The connection to the room server was lost.";
// 4 MiB, compared with the announced Content-Length before the body is read.
constexpr std::size_t kMaxHttpBody = 4 << 20;

// Certificates are always checked: chain against the system's roots plus the CA file, and the
// host name, as the courseware client does.
void MakeContext(asio::ssl::context& ctx, const TransportOptions& o) {
    // Rules out everything below TLS 1.2.
    ctx.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    ctx.set_default_verify_paths();
    if (!o.caFile.empty()) {
        error_code ec;
        ctx.load_verify_file(o.caFile, ec);  // a bad file leaves only the system roots
    }
    // Without this a client handshake would succeed even when the chain does not verify. The host
    // name is checked separately, by the callback ConnectTls installs.
    ctx.set_verify_mode(asio::ssl::verify_peer);
}

// Resolve, connect, handshake, with a time limit for the whole; `done(ec, what)` once.
void ConnectTls(SslStream& s, tcp::resolver& resolver, asio::steady_timer& timer, const std::string& host, int port,
                int timeoutMs, std::function<void(const std::string& error)> done) {
    // Shared by the timer and the connection steps, which race; whichever finishes first sets it,
    // and the others then return without calling done again.
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished, done, &timer](const std::string& e) {
        if (*finished) return;
        *finished = true;
        // Cancelled before done runs, because done may start a request that arms this same timer,
        // as HttpConn does. The other order would cancel the new deadline.
        timer.cancel();
        done(e);
    };
    timer.expires_after(std::chrono::milliseconds(timeoutMs));
    timer.async_wait([finished, &s, &resolver, finish](error_code ec) {
        if (ec || *finished) return;
        // Cancelling the resolver and closing the socket aborts whichever step is pending. Its
        // handler still runs with an error, but finds finished set.
        resolver.cancel();
        error_code ignore;
        s.lowest_layer().close(ignore);
        finish("timed out");
    });
    // Sends the host name in the handshake, so a server with several certificates can choose the
    // right one. Both this and the verify callback must be set before async_handshake.
    SSL_set_tlsext_host_name(s.native_handle(), host.c_str());
    s.set_verify_callback(asio::ssl::rfc2818_verification(host));
    resolver.async_resolve(host, std::to_string(port), [&s, finish, finished](error_code ec, tcp::resolver::results_type r) {
        if (*finished) return;
        if (ec) return finish(ec.message());
        asio::async_connect(s.lowest_layer(), r, [&s, finish, finished](error_code ec, const tcp::endpoint&) {
            if (*finished) return;
            if (ec) return finish(ec.message());
            error_code ignore;
            // Turns off Nagle's algorithm so small frames are not held back. The connection works
            // without it, so an error is ignored.
            s.lowest_layer().set_option(tcp::no_delay(true), ignore);
            s.async_handshake(asio::ssl::stream_base::client, [finish](error_code ec) {
                // An empty string means success, which is what the callers test for.
                finish(ec ? "TLS: " + ec.message() : std::string());
            });
        });
    });
}

// Splits a byte stream into frames and hands them on.
void Drain(std::string& in, TransportEvents& ev, bool& fatal) {
    // Each pass either returns or removes at least the four length bytes, so the loop ends. A
    // partial frame stays in the buffer for the next read.
    for (;;) {
        DecodeResult r = Decode(in);
        if (r.status == DecodeResult::NeedMore) return;
        if (r.status == DecodeResult::TooLarge) {
            ev.OnBadFrame(r.error);
            fatal = true;  // the stream cannot be resynchronised without reading it all
            return;
        }
        // A bad frame is reported and stepped over; the stream carries on, since its length still
        // marks where the next one starts.
        if (r.status == DecodeResult::Skip) ev.OnBadFrame(r.error);
        else ev.OnFrame(std::move(r.message));
        in.erase(0, r.consumed);
    }
}

class Link;

// One plain HTTP/1.1 exchange at a time over a kept TLS connection, for the tunnel.
class HttpConn {
public:
    HttpConn(asio::io_context& io, asio::ssl::context& ctx, const TransportOptions& o)
        : io_(io), ctx_(ctx), o_(o), resolver_(io), timer_(io) {}

    using Reply = std::function<void(const std::string& error, int status, std::string body)>;
    // Takes one request at a time: req_, reply_ and timer_ are single slots, so the next call has
    // to wait for the reply callback. The first call connects, then calls Request again with
    // stream_ set. That gives connecting its own limit, and timeoutMs covers just the exchange.
    void Request(std::string method, std::string target, std::string body, int timeoutMs, Reply reply) {
        if (!stream_) {
            stream_ = std::make_unique<SslStream>(io_, ctx_);
            ConnectTls(*stream_, resolver_, timer_, o_.host, o_.httpPort, o_.connectTimeoutMs,
                       [this, method, target, body, timeoutMs, reply](const std::string& e) {
                           if (!e.empty()) return reply(e, 0, {});
                           Request(method, target, body, timeoutMs, reply);
                       });
            return;
        }
        // Kept in a member because async_write reads from the buffer after this function has
        // returned.
        req_ = method + " " + target + " HTTP/1.1\r\nHost: " + o_.host + "\r\nContent-Type: application/octet-stream\r\n"
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        reply_ = std::move(reply);
        timer_.expires_after(std::chrono::milliseconds(timeoutMs));
        timer_.async_wait([this](error_code ec) {
            if (ec) return;
            error_code ignore;
            // The timeout does not call the reply itself. Closing the socket makes the pending
            // read or write fail, and that handler reports through Done.
            stream_->lowest_layer().close(ignore);
        });
        asio::async_write(*stream_, asio::buffer(req_), [this](error_code ec, std::size_t) {
            if (ec) return Done(ec.message(), 0, {});
            // May read past the blank line, so the start of the body can already be in in_. A head
            // that does not end within 64 KiB is an error.
            asio::async_read_until(*stream_, asio::dynamic_buffer(in_, 64 * 1024), "\r\n\r\n",
                                   [this](error_code ec, std::size_t n) { OnHead(ec, n); });
        });
    }
    void Close() {
        error_code ignore;
        if (stream_) stream_->lowest_layer().close(ignore);
        timer_.cancel();
    }

private:
    // n counts the head with its closing blank line; what stays in in_ after the erase is body.
    void OnHead(error_code ec, std::size_t n) {
        if (ec) return Done(ec.message(), 0, {});
        std::string head = in_.substr(0, n);
        in_.erase(0, n);
        int status = 0;
        // The status digits start at offset 9, after "HTTP/1.1 ". Another start of line leaves
        // status at 0, which is refused below.
        if (head.rfind("HTTP/1.1 ", 0) == 0 && head.size() > 12) status = std::atoi(head.c_str() + 9);
        std::size_t length = 0;
        // Starts at the end of the status line and visits one header line per pass. The name is
        // matched in lower case because header names ignore case. Without a Content-Length the
        // body counts as empty.
        for (std::size_t p = head.find("\r\n"); p != std::string::npos && p + 2 < head.size(); p = head.find("\r\n", p + 2)) {
            std::string line = head.substr(p + 2, head.find("\r\n", p + 2) - p - 2);
            std::string lower;
            for (char c : line) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            // 15 is the length of "content-length:"; strtoull skips the blanks that follow it.
            if (lower.rfind("content-length:", 0) == 0) length = std::strtoull(line.c_str() + 15, nullptr, 10);
        }
        if (status == 0 || length > kMaxHttpBody) return Done("bad reply from the tunnel", 0, {});
        status_ = status;
        if (in_.size() >= length) return Body(length);
        // Reads exactly what is missing. With a length of 1000 and 300 bytes already in in_, it
        // waits for 700 more.
        asio::async_read(*stream_, asio::dynamic_buffer(in_), asio::transfer_exactly(length - in_.size()),
                         [this, length](error_code ec, std::size_t) {
                             if (ec) return Done(ec.message(), 0, {});
                             Body(length);
                         });
    }
    void Body(std::size_t length) {
        std::string body = in_.substr(0, length);
        // The body must be gone before Done, since the reply may start the next request, whose
        // answer is appended to in_.
        in_.erase(0, length);
        Done({}, status_, std::move(body));
    }
    void Done(const std::string& e, int status, std::string body) {
        timer_.cancel();
        // The reply is moved out before it is called, because it may call Request and store a new
        // one in reply_. Clearing it also means one request is answered once.
        Reply r = std::move(reply_);
        reply_ = nullptr;
        if (r) r(e, status, std::move(body));
    }

    asio::io_context& io_;
    asio::ssl::context& ctx_;
    const TransportOptions& o_;
    tcp::resolver resolver_;
    asio::steady_timer timer_;
    std::unique_ptr<SslStream> stream_;
    std::string req_, in_;
    int status_ = 0;
    Reply reply_;
};

// Runs the connection on its own thread: direct TLS first, then the HTTP tunnel if that is
// enabled. Handlers run on that thread and so do the event callbacks, so the queues and buffers
// need no lock. state_ moves from Connecting to Up to Down, or straight to Down, and does not come
// back.
class Link final : public Transport {
public:
    Link(const TransportOptions& o, TransportEvents& ev)
        : o_(o), ev_(ev), ctx_(asio::ssl::context::tls_client), resolver_(io_), timer_(io_), pollTimer_(io_),
          guard_(asio::make_work_guard(io_)) {
        // Comes before the thread starts, so an exception from the context setup leaves no running
        // thread behind.
        MakeContext(ctx_, o_);
        thread_ = std::thread([this] { io_.run(); });
        asio::post(io_, [this] { StartDirect(); });
    }
    ~Link() override { Close(); }

    void Send(std::string frame) override {
        // Moves the frame to the io thread, which owns out_. Frames that arrive there before the
        // link is up or after it went down are dropped.
        asio::post(io_, [this, f = std::move(frame)]() mutable {
            if (state_ != Up) return;
            out_.push_back(std::move(f));
            if (tunnel_) PumpTunnelSend();
            else if (out_.size() == 1) WriteDirect();
        });
    }

    void Close() override {
        // Makes repeated calls harmless, including the destructor's after an explicit Close: the
        // later one finds the thread already joined. Since this joins the io thread, it must not
        // be called from an event callback.
        std::lock_guard lock(closeMutex_);
        if (!thread_.joinable()) return;
        state_ = Down;
        io_.stop();
        // Once the join returns no handler can run, so no event is delivered afterwards. Handlers
        // capture a bare this and depend on it.
        thread_.join();
    }

private:
    enum State { Connecting, Up, Down };

    // Direct: TLS over TCP, frames both ways.
    void StartDirect() {
        stream_ = std::make_unique<SslStream>(io_, ctx_);
        ConnectTls(*stream_, resolver_, timer_, o_.host, o_.port, o_.connectTimeoutMs, [this](const std::string& e) {
            if (!e.empty()) {
                // The direct error is final when there is no tunnel to try; otherwise it is kept
                // for the message shown if the tunnel fails too.
                if (!o_.useHttpTunnel || o_.httpPort <= 0) return Fail(e);
                directError_ = e;
                return StartTunnel();
            }
            state_ = Up;
            ev_.OnConnected(false);
            ReadDirect();
        });
    }
    void ReadDirect() {
        stream_->async_read_some(asio::buffer(buf_), [this](error_code ec, std::size_t n) {
            // Closing the socket in Lost ends the pending read with an error. This check stops it
            // from being reported as a second loss.
            if (state_ != Up) return;
            if (ec) return Lost(kLost);
            in_.append(buf_.data(), n);
            bool fatal = false;
            Drain(in_, ev_, fatal);
            if (fatal) return Lost(kLost);
            ReadDirect();
        });
    }
    void WriteDirect() {
        // The buffer points into the queue's front element. Appending to a deque leaves that
        // reference valid, so Send may queue more during the write.
        asio::async_write(*stream_, asio::buffer(out_.front()), [this](error_code ec, std::size_t) {
            if (state_ != Up) return;
            if (ec) return Lost(kLost);
            out_.pop_front();
            if (!out_.empty()) WriteDirect();
        });
    }

    // Tunnel: open a session, then poll for frames and post frames, each on its own connection.
    void StartTunnel() {
        tunnel_ = true;
        ev_.OnTunnelAttempt();
        // Two connections, so that a poll the server is slow to answer does not hold up outgoing
        // frames.
        poll_ = std::make_unique<HttpConn>(io_, ctx_, o_);
        post_ = std::make_unique<HttpConn>(io_, ctx_, o_);
        poll_->Request("POST", "/tunnel/open", {}, o_.connectTimeoutMs, [this](const std::string& e, int status, std::string body) {
            // The reply body is the session id, 1 to 64 bytes, which goes into the later URLs.
            if (!e.empty() || status != 200 || body.empty() || body.size() > 64)
                return Fail("direct: " + directError_ + "; HTTP tunnel: " + (e.empty() ? "refused (" + std::to_string(status) + ")" : e));
            sid_ = body;
            state_ = Up;
            ev_.OnConnected(true);
            Poll();
            PumpTunnelSend();
        });
    }
    void Poll() {
        // The server has 20 seconds to answer a poll. After that the socket is closed and the link
        // counts as lost.
        poll_->Request("GET", "/tunnel/poll?sid=" + sid_, {}, 20000, [this](const std::string& e, int status, std::string body) {
            if (state_ != Up) return;
            if (!e.empty()) return Lost(kLost);
            // With status 410 the body, when present, is passed on as the reason for the close.
            if (status == 410) return Lost(body.empty() ? std::string(kLost) : body);
            if (status != 200) return Lost(kLost);
            bool brought = !body.empty();
            // Appended, not assigned, so a frame split over two replies is joined before Drain
            // decodes it.
            in_ += body;
            bool fatal = false;
            Drain(in_, ev_, fatal);
            if (fatal) return Lost(kLost);
            // Data suggests that more is waiting, so the next poll follows at once; an empty reply
            // waits pollIntervalMs first.
            if (brought) return Poll();
            pollTimer_.expires_after(std::chrono::milliseconds(o_.pollIntervalMs));
            pollTimer_.async_wait([this](error_code ec) {
                if (!ec && state_ == Up) Poll();
            });
        });
    }
    void PumpTunnelSend() {
        // One post at a time keeps the frames in order. Those queued meanwhile leave together in
        // the next batch, which the reply below starts.
        if (posting_ || out_.empty() || state_ != Up) return;
        std::string batch;
        // The server takes request bodies of up to 1 MiB; a frame is at most 64 KiB.
        while (!out_.empty() && (batch.empty() || batch.size() + out_.front().size() <= (1u << 20))) {
            batch += out_.front();
            out_.pop_front();
        }
        posting_ = true;
        post_->Request("POST", "/tunnel/send?sid=" + sid_, std::move(batch), 15000, [this](const std::string& e, int status, std::string body) {
            posting_ = false;
            if (state_ != Up) return;
            if (!e.empty()) return Lost(kLost);
            if (status == 410) return Lost(body.empty() ? std::string(kLost) : body);
            if (status != 200) return Lost(kLost);
            PumpTunnelSend();
        });
    }

    void Fail(const std::string& e) {
        // Close sets Down from another thread, so a connection attempt ending at that moment is
        // not reported.
        if (state_ == Down) return;
        state_ = Down;
        ev_.OnConnectFailed("The connection to the room server is not successful (" + e + ").");
    }
    void Lost(const std::string& reason) {
        if (state_ != Up) return;
        // Set before the sockets are closed, so the handlers aborted by closing see Down and
        // return. OnClosed comes last and is sent once.
        state_ = Down;
        error_code ignore;
        if (stream_) stream_->lowest_layer().close(ignore);
        if (poll_) poll_->Close();
        if (post_) post_->Close();
        ev_.OnClosed(reason);
    }

    // A copy of the caller's options, declared first so that it outlives poll_ and post_, which
    // hold references to it.
    TransportOptions o_;
    TransportEvents& ev_;
    // Declared before the resolver, timers and streams built on it, so it is destroyed after them.
    asio::io_context io_;
    asio::ssl::context ctx_;
    tcp::resolver resolver_;
    asio::steady_timer timer_, pollTimer_;
    // Keeps io_.run() from returning while nothing is pending, both before StartDirect is posted
    // and after a loss; Close ends it with stop().
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::unique_ptr<SslStream> stream_;
    std::unique_ptr<HttpConn> poll_, post_;
    std::array<char, 16 * 1024> buf_{};
    std::string in_;
    std::deque<std::string> out_;
    std::string sid_, directError_;
    bool tunnel_ = false, posting_ = false;
    // Atomic because Close writes it from the caller's thread while handlers read it on the io
    // thread.
    std::atomic<State> state_{Connecting};
    std::mutex closeMutex_;
    std::thread thread_;
};

}  // namespace

// Returns before the connection is made; the outcome arrives through events, which must outlive
// the returned object.
std::unique_ptr<Transport> Transport::Open(const TransportOptions& options, TransportEvents& events) {
    return std::make_unique<Link>(options, events);
}

}  // namespace engine::room
