// The only file of the room server that includes Asio (design: keep its compile cost in one place).
#include "servers/rooms/RoomNetwork.h"

#include <malloc.h>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <array>
#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <ctime>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include "servers/common/JsonLog.h"

namespace rooms {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using servers::JsonLine;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using SslStream = asio::ssl::stream<tcp::socket>;
using engine::room::Decode;
using engine::room::DecodeResult;

constexpr std::size_t kMaxSkip = 16 << 20;   // an oversized frame up to this is read past, not fatal
constexpr std::size_t kMaxHead = 8 * 1024;
constexpr std::size_t kMaxBody = 1 << 20;
constexpr const char* kLost = "The connection to the room server was lost.";

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string RemoteOf(SslStream& s) {
    error_code ec;
    auto ep = s.lowest_layer().remote_endpoint(ec);
    return ec ? std::string("?") : ep.address().to_string() + ":" + std::to_string(ep.port());
}

// Reads frames out of a byte stream for one connection; an oversized frame is reported and the
// bytes it announced are read past, so the connection stays usable.
class FrameReader {
public:
    // false: the connection cannot go on.
    template <class OnFrame, class OnBad>
    bool Feed(std::string_view bytes, OnFrame onFrame, OnBad onBad) {
        while (!bytes.empty() && skip_ > 0) {
            std::size_t n = std::min(skip_, bytes.size());
            skip_ -= n;
            bytes.remove_prefix(n);
        }
        in_.append(bytes);
        std::size_t at = 0;
        for (;;) {
            DecodeResult r = Decode(std::string_view(in_).substr(at));
            if (r.status == DecodeResult::NeedMore) break;
            if (r.status == DecodeResult::TooLarge) {
                if (r.frameBytes > kMaxSkip) {
                    fatal = "A frame of " + std::to_string(r.frameBytes) + " bytes is far over the limit of " +
                            std::to_string(engine::room::MaxFrameBytes) + ", too large to read past";
                    return false;
                }
                onBad(r.error);
                std::size_t have = in_.size() - at - 4;
                std::size_t take = std::min(have, r.frameBytes);
                skip_ = r.frameBytes - take;
                at += 4 + take;
                continue;
            }
            if (r.status == DecodeResult::Skip) onBad(r.error);
            else onFrame(r.message);
            at += r.consumed;
        }
        in_.erase(0, at);
        if (in_.empty() && in_.capacity() > 1024) std::string().swap(in_);  // idle connections stay small
        return true;
    }

    std::string fatal;  // why Feed gave up

private:
    std::string in_;
    std::size_t skip_ = 0;
};

// A certificate and key as the TLS context of new connections; throws std::runtime_error with
// the reason when they cannot be used (unreadable, not PEM, a key that is not the certificate's).
std::shared_ptr<asio::ssl::context> MakeContext(const std::string& certFile, const std::string& keyFile) {
    try {
        auto ctx = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
        ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        ctx->use_certificate_chain_file(certFile);
        ctx->use_private_key_file(keyFile, asio::ssl::context::pem);
        if (SSL_CTX_check_private_key(ctx->native_handle()) != 1) {
            ERR_clear_error();
            throw std::runtime_error("the key in " + keyFile + " is not the key of the certificate in " + certFile);
        }
        return ctx;
    } catch (const boost::system::system_error& e) {
        ERR_clear_error();
        throw std::runtime_error(std::string(e.what()) + " (" + certFile + ", " + keyFile + ")");
    }
}

// The certificate's end of validity, in seconds since 1970 (0 when unknown).
std::int64_t NotAfter(asio::ssl::context& ctx) {
    X509* cert = SSL_CTX_get0_certificate(ctx.native_handle());
    const ASN1_TIME* t = cert ? X509_get0_notAfter(cert) : nullptr;
    std::tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return 0;
    return static_cast<std::int64_t>(timegm(&tm));
}

}  // namespace

struct RoomNetwork::Impl {
    Options o;
    asio::io_context io;
    // New connections take the context current when they come; each keeps its own while it
    // lives, so a reload (SIGHUP) changes the certificate without touching anyone connected.
    std::shared_ptr<asio::ssl::context> ctx;
    std::int64_t certNotAfter = 0;
    std::uint64_t reloads = 0, reloadFailures = 0, slowReaders = 0, tunnelsGone = 0;
    std::map<std::pair<std::string, int>, std::uint64_t> requests;  // (path, status) -> count
    tcp::acceptor direct{io}, http{io};
    asio::steady_timer sweep{io};
    int sweeps = 0;
    std::size_t trimmedAt = 0;  // free heap bytes at the last trim
    RoomServer server;
    std::thread thread;
    bool stopping = false;

    struct Tunnel;
    std::map<std::string, std::shared_ptr<Tunnel>> tunnels;

    Impl(Options opt, RoomServer::Options so) : o(std::move(opt)), server(std::move(so)) {}

    // `keep` stays alive until the server has let go of it.
    void DetachLater(int conn, std::shared_ptr<Peer> keep) {
        asio::post(io, [this, conn, keep = std::move(keep)] { server.Detach(conn); });
    }

    void Listen(tcp::acceptor& a, std::uint16_t port) {
        tcp::endpoint ep(asio::ip::make_address(o.address), port);
        a.open(ep.protocol());
        a.set_option(tcp::acceptor::reuse_address(true));
        a.bind(ep);
        a.listen();
    }

    struct Direct;
    std::vector<std::shared_ptr<Direct>> lobbyDirty;
    asio::steady_timer lobbyTimer{io};
    bool lobbyArmed = false;
    void ArmLobbyFlush();

    // ---- the direct port: frames over TLS ----
    // OpenSSL straight on the non-blocking socket, not Asio's TLS stream: that one keeps four
    // buffers of 17 KB for every connection, idle or not, and the server holds thousands of idle
    // ones. Here an idle connection keeps its SSL state only (its record buffers are released,
    // it reads into the one buffer all share).
    std::array<char, 16 * 1024> readBuf{};

    struct Direct : Peer, std::enable_shared_from_this<Direct> {
        Impl& n;
        tcp::socket sock;
        SSL* ssl = nullptr;
        asio::steady_timer timer;
        FrameReader reader;
        // Frames wait in `pending` while `writing` is on the wire, so a burst (a room list, a
        // broadcast per room at start-up) leaves as one write instead of one per frame.
        std::string pending, writing;
        std::size_t written = 0;
        int conn = 0;
        bool attached = false, closing = false, dead = false, handshaken = false;
        bool readWaiting = false, writeWaiting = false, writeNeedsRead = false, readNeedsWrite = false, flushPosted = false,
             lobbyQueued = false;
        std::string remote;

        Direct(Impl& impl, tcp::socket s) : n(impl), sock(std::move(s)), timer(impl.io) {}
        ~Direct() override {
            if (ssl) SSL_free(ssl);
        }

        void Begin() {
            error_code ec;
            auto ep = sock.remote_endpoint(ec);
            remote = ec ? std::string("?") : ep.address().to_string() + ":" + std::to_string(ep.port());
            sock.non_blocking(true, ec);
            ssl = SSL_new(n.ctx->native_handle());  // holds its own reference to the context
            if (ec || !ssl || SSL_set_fd(ssl, static_cast<int>(sock.native_handle())) != 1) return Kill();
            SSL_set_mode(ssl, SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
            SSL_set_accept_state(ssl);
            auto self = shared_from_this();
            timer.expires_after(std::chrono::seconds(n.o.handshakeSeconds));
            timer.async_wait([self](error_code e) {
                if (!e && !self->handshaken) self->Kill();
            });
            Handshake();
        }
        // What an SSL call's result asks for: true to wait (the wait is armed), false when the
        // connection is done for.
        bool Want(int r, bool forRead) {
            int e = SSL_get_error(ssl, r);
            if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
                bool wantRead = e == SSL_ERROR_WANT_READ;
                if (forRead) readNeedsWrite = !wantRead;
                else writeNeedsRead = wantRead;
                Wait(wantRead);
                return true;
            }
            ERR_clear_error();
            return false;
        }
        void Wait(bool forRead) {
            if (dead) return;
            bool& waiting = forRead ? readWaiting : writeWaiting;
            if (waiting) return;
            waiting = true;
            auto self = shared_from_this();
            sock.async_wait(forRead ? tcp::socket::wait_read : tcp::socket::wait_write, [self, forRead](error_code ec) {
                (forRead ? self->readWaiting : self->writeWaiting) = false;
                if (self->dead) return;
                if (ec) return self->Gone();
                self->Ready(forRead);
            });
        }
        // The socket is ready: go on with whatever waited for it.
        void Ready(bool readable) {
            if (!handshaken) return Handshake();
            if (readable == !readNeedsWrite) Read();
            if (!writing.empty() && readable == writeNeedsRead) Write();
        }
        void Handshake() {
            int r = SSL_do_handshake(ssl);
            if (r == 1) {
                handshaken = true;
                timer.cancel();
                conn = n.server.Attach(this, Now());
                attached = true;
                return Read();
            }
            if (!Want(r, true)) Kill();
        }
        // Up to 64 KB a turn (a record is at most 16 KB, and a busy client sends many small
        // ones), then the others' turn and the writes this one caused: a client that sends
        // without pause must not starve everyone, itself included.
        void Read() {
            readNeedsWrite = false;
            auto self = shared_from_this();  // the server may drop this connection meanwhile
            for (std::size_t turn = 0; turn < 64 * 1024;) {
                int r = SSL_read(ssl, n.readBuf.data(), static_cast<int>(n.readBuf.size()));
                if (r <= 0) {
                    if (!Want(r, true)) Gone();  // closed or broken
                    return;
                }
                turn += static_cast<std::size_t>(r);
                bool ok = reader.Feed(
                    std::string_view(n.readBuf.data(), static_cast<std::size_t>(r)),
                    [&](const Message& m) {
                        if (attached) n.server.Receive(conn, m, Now());
                    },
                    [&](const std::string& e) {
                        if (attached) n.server.BadFrame(conn, e, Now());
                    });
                if (dead || closing) return;
                if (!ok) {
                    // Too far over the limit to read past: the client hears why, then the close.
                    if (attached) n.server.BadFrame(conn, reader.fatal, Now(), true);
                    else Kill();
                    return;
                }
            }
            asio::post(n.io, [self] {
                if (!self->dead && !self->closing) self->Read();
            });
        }
        void Deliver(const Frame& f, bool lobby) override {
            if (dead || closing) return;
            pending += *f;
            if (pending.size() + writing.size() > n.o.maxQueuedBytes) {
                ++n.slowReaders;
                JsonLine("slow_reader").Add("remote", remote).Write();
                pending.clear();
                // Called from inside the server's own loop over its users: the server forgets this
                // connection once that loop is done, not in the middle of it.
                if (attached) {
                    attached = false;
                    n.DetachLater(conn, shared_from_this());
                }
                return Kill();
            }
            // Lobby news leaves with the next lobby flush (every 100 ms), so that while many
            // rooms fill, each client gets one write of news per flush instead of one per room.
            // What else comes is written once the handler that queued it is done; it takes the
            // waiting news along, in order.
            if (lobby) {
                if (!lobbyQueued && writing.empty() && !flushPosted) {
                    lobbyQueued = true;
                    n.lobbyDirty.push_back(shared_from_this());
                    n.ArmLobbyFlush();
                }
                return;
            }
            if (writing.empty() && !flushPosted) {
                flushPosted = true;
                auto self = shared_from_this();
                asio::post(n.io, [self] {
                    self->flushPosted = false;
                    if (!self->dead && self->writing.empty()) self->Write();
                });
            }
        }
        void Write() {
            writeNeedsRead = false;
            for (;;) {
                if (written == writing.size()) {
                    // A burst's buffer is let go rather than kept for the next one.
                    if (writing.capacity() > 1024) std::string().swap(writing);
                    else writing.clear();
                    written = 0;
                    if (pending.empty()) {
                        if (closing) Kill();
                        return;
                    }
                    writing.swap(pending);
                }
                int len = static_cast<int>(std::min<std::size_t>(writing.size() - written, 1 << 20));
                int r = SSL_write(ssl, writing.data() + written, len);
                if (r <= 0) {
                    if (!Want(r, false)) Gone();
                    return;
                }
                written += static_cast<std::size_t>(r);
            }
        }
        void Close() override {
            attached = false;  // the server has forgotten us
            closing = true;
            if (writing.empty() && pending.empty()) return Kill();
            auto self = shared_from_this();
            if (writing.empty() && !flushPosted) {  // lobby news only: it goes now
                flushPosted = true;
                asio::post(n.io, [self] {
                    self->flushPosted = false;
                    if (!self->dead && self->writing.empty()) self->Write();
                });
            }
            timer.expires_after(std::chrono::seconds(2));
            timer.async_wait([self](error_code ec) {
                if (!ec) self->Kill();
            });
        }
        std::string Remote() const override { return remote; }
        // May be called from a write inside the server's loop over its users, so the server
        // hears of it afterwards.
        void Gone() {
            if (attached) {
                attached = false;
                n.DetachLater(conn, shared_from_this());
            }
            Kill();
        }
        void Kill() {
            if (dead) return;
            dead = true;
            error_code ignore;
            timer.cancel();
            if (ssl && handshaken) SSL_shutdown(ssl);  // a close_notify if it fits; never waited for
            ERR_clear_error();
            sock.close(ignore);
        }
    };

    void AcceptDirect() {
        direct.async_accept([this](error_code ec, tcp::socket sock) {
            if (stopping) return;
            if (!ec) {
                error_code ignore;
                sock.set_option(tcp::no_delay(true), ignore);
                std::make_shared<Direct>(*this, std::move(sock))->Begin();
            }
            AcceptDirect();
        });
    }

    // ---- the HTTP-tunnel port ----
    struct Http;
    struct Tunnel : Peer, std::enable_shared_from_this<Tunnel> {
        Impl& n;
        std::string sid, remote;
        int conn = 0;
        FrameReader reader;
        std::string out;
        bool closing = false;
        double closedAt = 0;
        double unpolledSince = 0;  // when the last poll was answered (or the session opened)
        std::shared_ptr<Http> parked;
        asio::steady_timer holdTimer;
        explicit Tunnel(Impl& impl) : n(impl), holdTimer(impl.io) {}

        void Deliver(const Frame& f, bool) override {
            if (closing) return;
            out += *f;
            if (out.size() > n.o.maxQueuedBytes) {
                ++n.slowReaders;
                JsonLine("slow_reader").Add("remote", remote).Write();
                n.DetachLater(conn, shared_from_this());  // as for a direct connection: not inside the server's loop
                closing = true;
                closedAt = Now();
                out.clear();
                return;
            }
            if (parked) Flush();
        }
        void Close() override {
            closing = true;
            closedAt = Now();
            if (parked) Flush();
        }
        std::string Remote() const override { return remote; }
        void Flush();
    };

    struct Http : std::enable_shared_from_this<Http> {
        Impl& n;
        std::shared_ptr<asio::ssl::context> ctx;  // the certificate this connection began with
        SslStream s;
        asio::steady_timer timer;
        beast::flat_buffer in{kMaxHead + kMaxBody + 64 * 1024};  // a request and what was sent behind it
        std::optional<http::request_parser<http::string_body>> parser;
        std::string reply, path = "other";
        bool dead = false;
        std::string remote;
        Http(Impl& impl, tcp::socket sock) : n(impl), ctx(impl.ctx), s(std::move(sock), *ctx), timer(impl.io) {}

        void Begin() {
            remote = RemoteOf(s);
            auto self = shared_from_this();
            Deadline(n.o.handshakeSeconds);
            s.async_handshake(asio::ssl::stream_base::server, [self](error_code ec) {
                if (ec) return self->Kill();
                self->Next();
            });
        }
        void Deadline(int seconds) {
            auto self = shared_from_this();
            timer.expires_after(std::chrono::seconds(seconds));
            timer.async_wait([self](error_code ec) {
                if (!ec) self->Kill();
            });
        }
        // Heads are Beast's to read: two Content-Length headers that differ, a malformed length
        // or a head past the limit are refused there, never settled by whichever came last.
        void Next() {
            auto self = shared_from_this();
            Deadline(30);
            path = "other";
            parser.emplace();
            parser->header_limit(kMaxHead);
            parser->body_limit(kMaxBody);
            http::async_read_header(s, in, *parser, [self](error_code ec, std::size_t) { self->Head(ec); });
        }
        void Head(error_code ec) {
            if (ec) return Refuse(ec);
            auto& req = parser->get();
            if (req.find(http::field::transfer_encoding) != req.end())
                return Respond(411, "text/plain", "give a Content-Length", true);
            if (auto length = parser->content_length(); length && *length > kMaxBody)
                return Respond(413, "text/plain", "request body too large", true);
            auto self = shared_from_this();
            http::async_read(s, in, *parser, [self](error_code e, std::size_t) {
                if (e) return self->Refuse(e);
                auto& r = self->parser->get();
                self->Route(std::string(r.method_string()), std::string(r.target()), std::move(r.body()), !r.keep_alive());
            });
        }
        // A request the parser refused gets its status; a connection that broke or ended is closed.
        void Refuse(error_code ec) {
            if (ec == http::error::header_limit) return Respond(431, "text/plain", "request head too large", true);
            if (ec == http::error::body_limit) return Respond(413, "text/plain", "request body too large", true);
            if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
                ec != http::error::end_of_stream && ec != http::error::partial_message)
                return Respond(400, "text/plain", "bad request: " + ec.message(), true);
            Kill();
        }
        void Route(const std::string& method, const std::string& target, std::string body, bool close) {
            std::string p = target.substr(0, target.find('?'));
            std::string sid;
            if (auto q = target.find("?sid="); q != std::string::npos) sid = target.substr(q + 5);
            bool known = p == "/healthz" || p == "/metrics" || p == "/tunnel/open" || p == "/tunnel/send" || p == "/tunnel/poll";
            path = known ? p : "other";  // a label of the metrics: only the pages there are
            if (p == "/healthz" && method == "GET") {
                auto st = n.server.stats();
                return Respond(200, "application/json",
                               JsonLine()
                                   .Add("status", "ok")
                                   .Add("connections", st.connections)
                                   .Add("users", st.users)
                                   .Add("rooms", st.rooms)
                                   .Add("framesIn", st.framesIn)
                                   .Add("framesOut", st.framesOut)
                                   .Add("badFrames", st.badFrames)
                                   .Text(),
                               close);
            }
            if (p == "/metrics" && method == "GET") return Respond(200, "text/plain; version=0.0.4; charset=utf-8", n.Metrics(), close);
            if (p == "/tunnel/open" && method == "POST") {
                if (n.stopping) return Respond(503, "text/plain", "shutting down", true);
                auto t = std::make_shared<Tunnel>(n);
                unsigned char raw[16];
                RAND_bytes(raw, sizeof raw);
                static const char* hex = "0123456789abcdef";
                for (unsigned char c : raw) t->sid += hex[c >> 4], t->sid += hex[c & 15];
                t->remote = remote;
                t->unpolledSince = Now();
                t->conn = n.server.Attach(t.get(), Now());
                n.tunnels[t->sid] = t;
                return Respond(200, "text/plain", t->sid, close);
            }
            bool send = p == "/tunnel/send" && method == "POST", poll = p == "/tunnel/poll" && method == "GET";
            if (!send && !poll) return Respond(404, "text/plain", "not found", close);
            auto it = n.tunnels.find(sid);
            if (it == n.tunnels.end()) return Respond(410, "text/plain", kLost, close);
            auto t = it->second;
            if (send) {
                if (t->closing) return Respond(410, "text/plain", kLost, close);
                Tunnel* tp = t.get();
                bool ok = t->reader.Feed(
                    body, [&](const Message& m) { if (!tp->closing) n.server.Receive(tp->conn, m, Now()); },
                    [&](const std::string& e) { if (!tp->closing) n.server.BadFrame(tp->conn, e, Now()); });
                // Too far over the limit to read past: the Bye waits for the next poll.
                if (!ok && !t->closing) n.server.BadFrame(t->conn, t->reader.fatal, Now(), true);
                return Respond(200, "application/octet-stream", "", close);
            }
            if (t->parked) t->Flush();  // one poll at a time: the older one answers now
            if (!t->out.empty() || t->closing) {
                t->parked = shared_from_this();
                return t->Flush();
            }
            t->parked = shared_from_this();
            t->holdTimer.expires_after(std::chrono::milliseconds(n.o.pollHoldMs));
            std::weak_ptr<Tunnel> weak = t;
            t->holdTimer.async_wait([weak](error_code ec) {
                if (ec) return;
                if (auto tt = weak.lock(); tt && tt->parked) tt->Flush();
            });
        }
        void Respond(int status, const char* type, std::string body, bool close) {
            ++n.requests[{path, status}];
            const char* text = status == 200   ? "OK"
                               : status == 400 ? "Bad Request"
                               : status == 404 ? "Not Found"
                               : status == 410 ? "Gone"
                               : status == 411 ? "Length Required"
                               : status == 413 ? "Payload Too Large"
                               : status == 431 ? "Request Header Fields Too Large"
                               : status == 503 ? "Service Unavailable"
                                               : "Error";
            reply = "HTTP/1.1 " + std::to_string(status) + " " + text + "\r\nContent-Type: " + type +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nCache-Control: no-store\r\n" +
                    (close ? "Connection: close\r\n" : "") + "\r\n" + body;
            auto self = shared_from_this();
            Deadline(15);
            asio::async_write(s, asio::buffer(reply), [self, close](error_code ec, std::size_t) {
                if (ec || close) return self->Kill();
                self->Next();
            });
        }
        void Kill() {
            if (dead) return;
            dead = true;
            error_code ignore;
            timer.cancel();
            s.lowest_layer().close(ignore);
        }
    };

    std::string Metrics();
    // Loads the files again; the old certificate stays when they cannot be used.
    void Reload();

    void AcceptHttp() {
        http.async_accept([this](error_code ec, tcp::socket sock) {
            if (stopping) return;
            if (!ec) std::make_shared<Http>(*this, std::move(sock))->Begin();
            AcceptHttp();
        });
    }

    void Sweep() {
        sweep.expires_after(std::chrono::seconds(1));
        sweep.async_wait([this](error_code ec) {
            if (ec) return;
            double now = Now();
            server.Tick(now);
            // A burst (many rooms filling at once) leaves free memory scattered through the heap;
            // hand it back now and then, or the process keeps the size of its busiest moment.
            // Only when the free part has grown by much since the last time: a trim walks the
            // heap and holds this thread (the free bytes stay counted after it).
            if (++sweeps % 10 == 0) {
                std::size_t free = mallinfo2().fordblks;
                trimmedAt = std::min(trimmedAt, free);
                if (free > trimmedAt + (16u << 20)) {
                    malloc_trim(0);
                    trimmedAt = free;
                }
            }
            for (auto it = tunnels.begin(); it != tunnels.end();) {
                auto& t = it->second;
                // A closed tunnel waits a little for its last poll to fetch the goodbye.
                if (t->closing && now - t->closedAt > 10) {
                    t->holdTimer.cancel();
                    it = tunnels.erase(it);
                    continue;
                }
                // A live client always has a poll waiting or on its way: a session nobody polls
                // is a device that dropped out, and its partner should hear of it now rather
                // than after the idle timeout.
                if (!t->closing && !t->parked && now - t->unpolledSince > o.tunnelSeconds) {
                    ++tunnelsGone;
                    JsonLine("tunnel_gone").Add("remote", t->remote).Write();
                    server.Detach(t->conn);
                    t->closing = true;
                    t->closedAt = now;
                    t->out.clear();
                }
                ++it;
            }
            Sweep();
        });
    }
};

void RoomNetwork::Impl::ArmLobbyFlush() {
    if (lobbyArmed) return;
    lobbyArmed = true;
    lobbyTimer.expires_after(std::chrono::milliseconds(100));
    lobbyTimer.async_wait([this](error_code ec) {
        lobbyArmed = false;
        if (ec) return;
        std::vector<std::shared_ptr<Direct>> dirty;
        dirty.swap(lobbyDirty);
        for (auto& d : dirty) {
            d->lobbyQueued = false;
            if (!d->dead && d->writing.empty() && !d->pending.empty()) d->Write();
        }
    });
}

// The Prometheus text format, version 0.0.4.
std::string RoomNetwork::Impl::Metrics() {
    auto st = server.stats();
    std::string out;
    auto metric = [&](const char* name, const char* type, const char* help, auto value) {
        out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " +
               std::to_string(value) + "\n";
    };
    metric("wardsim_rooms_connections", "gauge", "Open connections, direct and tunnel.", st.connections);
    metric("wardsim_rooms_tunnel_sessions", "gauge", "Open HTTP-tunnel sessions.", tunnels.size());
    metric("wardsim_rooms_users", "gauge", "Logged-in users.", st.users);
    metric("wardsim_rooms_rooms", "gauge", "Rooms.", st.rooms);
    metric("wardsim_rooms_frames_received_total", "counter", "Frames read from clients.", st.framesIn);
    metric("wardsim_rooms_frames_sent_total", "counter", "Frames queued for clients.", st.framesOut);
    metric("wardsim_rooms_bad_frames_total", "counter", "Frames refused as unreadable or not for a server.", st.badFrames);
    metric("wardsim_rooms_errors_total", "counter", "Requests answered with Error.", st.errors);
    metric("wardsim_rooms_logins_total", "counter", "Logins accepted.", st.logins);
    metric("wardsim_rooms_login_failures_total", "counter", "Logins refused.", st.loginErrors);
    metric("wardsim_rooms_drops_total", "counter", "Connections the server closed with a Bye.", st.drops);
    metric("wardsim_rooms_messages_too_long_total", "counter", "Public messages refused as too long.", st.tooLong);
    metric("wardsim_rooms_slow_readers_total", "counter", "Clients closed for reading too little.", slowReaders);
    metric("wardsim_rooms_tunnels_gone_total", "counter", "Tunnel sessions ended for want of a poll.", tunnelsGone);
    metric("wardsim_rooms_faults_total", "counter", "Handlers that failed or frames over the limits the server made (a bug).",
           st.handlerErrors + st.framesRefused);
    metric("wardsim_rooms_certificate_reloads_total", "counter", "Certificate reloads that took effect.", reloads);
    metric("wardsim_rooms_certificate_reload_failures_total", "counter", "Certificate reloads refused.", reloadFailures);
    metric("wardsim_rooms_certificate_expiry_seconds", "gauge", "End of validity of the certificate in use (Unix time).",
           certNotAfter);
    out += "# HELP wardsim_rooms_http_requests_total HTTP requests on the tunnel port by page and status.\n"
           "# TYPE wardsim_rooms_http_requests_total counter\n";
    for (auto& [key, count] : requests)
        out += "wardsim_rooms_http_requests_total{path=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
               "\"} " + std::to_string(count) + "\n";
    return out;
}

void RoomNetwork::Impl::Tunnel::Flush() {
    std::shared_ptr<Http> h = std::move(parked);
    parked.reset();
    holdTimer.cancel();
    unpolledSince = Now();
    if (!h || h->dead) return;
    if (closing && out.empty()) {
        n.tunnels.erase(sid);  // may free this tunnel: nothing below touches it
        h->Respond(410, "text/plain", kLost, false);
        return;
    }
    std::string body = std::move(out);
    out.clear();
    h->Respond(200, "application/octet-stream", std::move(body), false);
}

RoomNetwork::RoomNetwork(Options options, RoomServer::Options serverOptions)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(serverOptions))) {}

RoomNetwork::~RoomNetwork() { Stop(0); }

void RoomNetwork::Start() {
    Impl& n = *impl_;
    n.ctx = MakeContext(n.o.certFile, n.o.keyFile);
    n.certNotAfter = NotAfter(*n.ctx);
    try {
        n.Listen(n.direct, n.o.port);
        n.Listen(n.http, n.o.httpPort);
    } catch (const boost::system::system_error& e) {
        throw std::runtime_error(e.what());
    }
    n.AcceptDirect();
    n.AcceptHttp();
    n.Sweep();
    n.thread = std::thread([&n] { n.io.run(); });
}

bool RoomNetwork::Reload(std::string* error) {
    Impl& n = *impl_;
    std::shared_ptr<asio::ssl::context> next;
    std::string why;
    try {
        next = MakeContext(n.o.certFile, n.o.keyFile);
    } catch (const std::exception& e) {
        why = e.what();
    }
    auto apply = [&] {
        if (next) {
            n.ctx = next;  // connections made before keep theirs
            n.certNotAfter = NotAfter(*next);
            ++n.reloads;
            JsonLine("certificate_reloaded").Add("cert", n.o.certFile).Add("notAfter", n.certNotAfter).Write();
        } else {
            ++n.reloadFailures;
            JsonLine("certificate_reload_failed").Add("cert", n.o.certFile).Add("error", why).Write();
        }
    };
    if (n.thread.joinable()) {
        std::promise<void> done;
        asio::post(n.io, [&] {
            apply();
            done.set_value();
        });
        done.get_future().wait();
    } else {
        apply();
    }
    if (error) *error = why;
    return next != nullptr;
}

std::uint16_t RoomNetwork::port() const { return impl_->direct.local_endpoint().port(); }
std::uint16_t RoomNetwork::httpPort() const { return impl_->http.local_endpoint().port(); }

void RoomNetwork::Stop(int graceSeconds) {
    Impl& n = *impl_;
    if (!n.thread.joinable()) return;
    asio::post(n.io, [&n] {
        n.stopping = true;
        error_code ignore;
        n.direct.close(ignore);
        n.http.close(ignore);
        n.server.CloseAll("The room server is shutting down.");
    });
    if (graceSeconds > 0) {
        // Long enough for the goodbyes to leave (and for a tunnel poll to fetch its own).
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(graceSeconds);
        while (std::chrono::steady_clock::now() < until) {
            bool pending = false;
            std::promise<bool> p;
            auto f = p.get_future();
            asio::post(n.io, [&n, &p] {
                bool any = false;
                for (auto& [sid, t] : n.tunnels)
                    if (!t->out.empty()) any = true;
                p.set_value(any);
            });
            pending = f.get();
            if (!pending) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    n.io.stop();
    n.thread.join();
}

}  // namespace rooms
