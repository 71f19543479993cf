// Load generator for wardsim-rooms (and, for the side-by-side figure, Redis pub/sub), on loopback
// over TLS. bench/rooms_load/run starts the servers and calls it:
//   rooms_load status --port P --ca F --users N --seconds S [--server-pid PID]
//       N users in N/2 rooms, each writing "Status" once a second and the keep-alive every 10 s:
//       the partner's delivery latency (p50/p99/max) and the server's memory per user.
//   rooms_load fanout --port P --ca F --rooms R --seconds S --size B --window W
//       one member of each room sends public lines of B bytes (W unanswered at most); both
//       members get each one: deliveries per second.
//   rooms_load redis --port P --ca F --rooms R --seconds S --size B --window W
//       the same shape on Redis: two subscribers per channel, a publisher per channel.
// One line of results on standard output ("key=value ..."), progress on standard error.
#include <unistd.h>

#include <utility>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/RoomProtocol.h"

namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
namespace room = engine::room;

using Clock = std::chrono::steady_clock;
// Times count from the start of the process because Status carries them as a 32-bit number: 2^31
// microseconds last about 35 minutes, where a raw clock value might not fit at all.
const Clock::time_point kStart = Clock::now();
std::int64_t NowUs() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kStart).count(); }

struct Args {
    std::string mode;
    // A serverPid of 0 means no process to watch; the memory and CPU figures then come out as 0.
    int port = 0, users = 10000, rooms = 200, seconds = 30, size = 64, window = 16, threads = 4, serverPid = 0;
    std::string ca;
};

// Resident memory in kB as Linux reports it, or 0 when the process or the entry is not there.
long RssKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long v = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> v;
            return v;
        }
        // Skips the rest of the line, so that the next word read is again a key.
        in.ignore(1 << 20, '\n');
    }
    return 0;
}
// User plus system time of a process so far, in seconds: 250 and 50 ticks at 100 ticks a second
// give 3. Callers take the difference of two readings.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), {});
    // The command name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one. Two characters further on is field 3.
    auto p = s.rfind(')');
    if (p == std::string::npos) return 0;
    std::istringstream f(s.substr(p + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) f >> skip;  // fields 3..13
    double ut = 0, st = 0;
    f >> ut >> st;
    return (ut + st) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A pool of io_contexts, one thread each; a connection lives on one of them.
struct Pool {
    std::vector<std::unique_ptr<asio::io_context>> ios;
    // Keeps run() from returning while a context has nothing to do, as before its first
    // connection.
    std::vector<std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>>> work;
    std::vector<std::thread> threads;
    explicit Pool(int n) {
        for (int i = 0; i < n; ++i) {
            // With one thread per context, the handlers of a connection never overlap, so its
            // members need no lock. In return, other threads must post to its context instead of
            // calling its methods once it is running.
            ios.push_back(std::make_unique<asio::io_context>(1));
            work.push_back(std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(ios.back()->get_executor()));
        }
    }
    // Spreads connections in turn: with 4 contexts, number 5 lands on context 1.
    asio::io_context& At(std::size_t i) { return *ios[i % ios.size()]; }
    void Run() {
        for (auto& io : ios) threads.emplace_back([&io] { io->run(); });
    }
    // Handlers still queued are dropped, so callers that need theirs to run must wait a little
    // first. After the joins, what the threads wrote can be read without a lock. A second call
    // finds null guards and no threads, which lets the destructor follow an explicit Stop.
    void Stop() {
        for (auto& w : work) w.reset();
        for (auto& io : ios) io->stop();
        for (auto& t : threads) t.join();
        threads.clear();
    }
    ~Pool() { Stop(); }
};

// One TLS connection with a write queue that coalesces and a byte buffer for what came in.
struct Link : std::enable_shared_from_this<Link> {
    asio::io_context& io;
    ssl::stream<tcp::socket> s;
    std::array<char, 16 * 1024> buf{};
    // `in` holds bytes not yet consumed by OnBytes, `writing` the buffer being sent, and `pending`
    // what was added meanwhile.
    std::string in, pending, writing;
    std::atomic<std::uint64_t>* bytesIn = nullptr;
    bool dead = false;
    Link(asio::io_context& i, ssl::context& ctx) : io(i), s(i, ctx) {}
    virtual ~Link() = default;
    virtual void OnBytes() = 0;

    // Connects and shakes hands in blocking calls, so it must finish before the first Read is
    // posted. Returns false when either the TCP or the TLS step fails.
    bool Open(int port) {
        error_code ec;
        s.lowest_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
        if (ec) return false;
        // Small frames leave at once; otherwise the kernel could hold them back to merge them, and
        // that delay would show up in the latencies.
        s.lowest_layer().set_option(tcp::no_delay(true), ec);
        // The certificate is checked against this name, not against the numeric address connected
        // to.
        s.set_verify_callback(ssl::host_name_verification("localhost"));
        SSL_set_tlsext_host_name(s.native_handle(), "localhost");
        s.handshake(ssl::stream_base::client, ec);
        return !ec;
    }
    void Read() {
        // The captured pointer keeps the link alive as long as a read is outstanding.
        auto self = shared_from_this();
        s.async_read_some(asio::buffer(buf), [self](error_code ec, std::size_t n) {
            if (ec) {
                self->dead = true;
                return;
            }
            if (self->bytesIn) *self->bytesIn += n;
            self->in.append(self->buf.data(), n);
            self->OnBytes();
            // The next read starts after OnBytes is done, so there is one at a time and `buf` can
            // be reused. After an error no further read is started.
            self->Read();
        });
    }
    void Write(const std::string& bytes) {
        pending += bytes;
        // A non-empty `writing` marks a send in flight. Two messages added during it go out
        // together in the next send.
        if (writing.empty()) Flush();
    }
    void Flush() {
        // `writing` is empty here, so the swap also empties `pending`. The buffer must then stay
        // untouched until the send completes, which is why new bytes go to the other string.
        writing.swap(pending);
        auto self = shared_from_this();
        asio::async_write(s, asio::buffer(writing), [self](error_code ec, std::size_t) {
            if (ec) {
                // `writing` is left filled, so later calls of Write add to `pending` but start no
                // send on the broken connection.
                self->dead = true;
                return;
            }
            self->writing.clear();
            if (!self->pending.empty()) self->Flush();
        });
    }
};

// ---- wardsim-rooms users ----

struct Shared {
    // Atomic because users on different pool threads update them while the main thread polls them.
    std::atomic<int> paired{0}, failed{0}, nextPair{0};
    std::atomic<std::uint64_t> bytesIn{0}, deliveries{0}, sent{0};
    std::atomic<bool> measuring{false};
    int pairs = 0;
    std::string groupA = "NS5A", groupB = "NS5B";
};

// One simulated user. The creator logs in, creates the room and, once inside, has its partner log
// in; the partner joins by the room's name and counts the pair as complete. After that the users
// either exchange Status or, in fan-out mode, the creator publishes.
struct User : Link {
    Shared& sh;
    int index = 0, id = 0, partnerId = 0;
    std::string name, roomName;
    int roomId = 0;
    bool creator = false;
    std::shared_ptr<User> partner;  // the creator starts the joiner once its room exists
    // Points to this user's own list, written on its context's thread and read by the main thread
    // after the pool has stopped.
    std::vector<std::int32_t>* latencies = nullptr;
    asio::steady_timer tick{io}, keepAlive{io};
    bool running = false, stopped = false;
    // Fan-out mode.
    int window = 0, inflight = 0;
    std::string line;

    User(asio::io_context& i, ssl::context& ctx, Shared& s) : Link(i, ctx), sh(s) {}

    void Send(room::Type t, room::Object b) { Write(room::Encode({t, std::move(b)})); }
    void Login() { Send(room::Type::Login, room::Object().PutText("zone", "kelvra").PutText("user", name).PutText("password", "")); }

    void OnBytes() override {
        std::size_t at = 0;
        // A frame is a four-byte big-endian length n followed by n bytes, with the type at offset
        // 5; hence six bytes are needed to begin. A length of 00 00 00 0A makes a frame of 14
        // bytes.
        while (in.size() - at >= 6) {
            std::size_t n = (std::size_t{static_cast<unsigned char>(in[at])} << 24) | (std::size_t{static_cast<unsigned char>(in[at + 1])} << 16) |
                            (std::size_t{static_cast<unsigned char>(in[at + 2])} << 8) | static_cast<unsigned char>(in[at + 3]);
            // An incomplete frame stays in `in` until a later read brings the rest.
            if (in.size() - at < 4 + n) break;
            auto type = static_cast<room::Type>(static_cast<unsigned char>(in[at + 5]));
            // Most frames are the lobby's news of other rooms: counted, not read.
            if (type == room::Type::LoginOk || type == room::Type::RoomJoined || type == room::Type::UserEntered ||
                type == room::Type::UserVariables || type == room::Type::PublicMessageOut || type == room::Type::RoomCreateError ||
                type == room::Type::RoomJoinError || type == room::Type::LoginError || type == room::Type::Error ||
                type == room::Type::Bye) {
                room::DecodeResult r = room::Decode(std::string_view(in).substr(at, 4 + n));
                if (r.status == room::DecodeResult::Frame) On(r.message);
            }
            at += 4 + n;
        }
        // Removed once after the loop rather than per frame, so the remaining bytes are moved a
        // single time.
        in.erase(0, at);
    }

    void On(const room::Message& m) {
        const room::Object& b = m.body;
        switch (m.type) {
            case room::Type::LoginOk:
                id = b.Int("id").value_or(0);
                // Starts at login, so users waiting for the rest of the pairs already write it.
                StartKeepAlive();
                if (creator)
                    Send(room::Type::Extension, room::Object().PutText("cmd", "CreateCustomRoom").PutObject("params",
                         room::Object().PutText("RoomName", roomName).PutInt("MaxUser", 2).PutText("GroupId", index % 4 ? sh.groupA : sh.groupB)));
                else Send(room::Type::JoinRoom, room::Object().PutText("room", roomName));
                break;
            case room::Type::RoomJoined: {
                const room::Object* r = b.Child("room");
                roomId = r ? r->Int("id").value_or(0) : 0;
                if (creator) {
                    // The partner may live on another context, so its login is posted there
                    // instead of being called from this thread.
                    auto p = partner;
                    asio::post(p->io, [p] { p->Login(); });
                } else if (r && r->Items("users")) {
                    // The joiner finds both members in the list and takes the id that is not its
                    // own, which LoginOk has set before.
                    for (auto& u : *r->Items("users"))
                        if (u.Int("id") != id) partnerId = u.Int("id").value_or(0);
                    // Counted by the joiner, so once per room; Rooms waits until this reaches the
                    // number of pairs.
                    sh.paired++;
                }
                break;
            }
            case room::Type::UserEntered:
                // The creator was alone when it joined and learns its partner's id from this
                // event.
                if (creator && b.Child("user")) partnerId = b.Child("user")->Int("id").value_or(0);
                break;
            case room::Type::UserVariables:
                // Takes the partner's variables alone. The keep-alive arrives as the same type but
                // has no Status, so it drops out at the next test.
                if (b.Int("user") == partnerId && latencies && sh.measuring) {
                    if (auto st = b.Child("vars") ? b.Child("vars")->Int("Status") : std::nullopt) {
                        // Both ends run in this process and share one clock: sent at 5,000,000 and
                        // received at 5,000,850 is a latency of 850 microseconds.
                        latencies->push_back(static_cast<std::int32_t>(NowUs() - *st));
                        sh.deliveries++;
                    }
                }
                break;
            case room::Type::PublicMessageOut:
                if (!sh.measuring) break;
                sh.deliveries++;
                // The sender's own copy is the acknowledgement that frees a place in the window.
                // With `window` back at 0 the chain ends.
                if (b.Int("sender") == id && window) {
                    --inflight;
                    Publish();
                }
                break;
            case room::Type::RoomCreateError:
            case room::Type::RoomJoinError:
            case room::Type::LoginError:
            case room::Type::Bye:
                std::cerr << "rooms_load: " << name << ": " << b.Text("error").value_or(b.Text("reason").value_or("?")) << "\n";
                // Rooms sees the count while pairing and gives up with exit code 1.
                sh.failed++;
                break;
            default: break;
        }
    }

    // The keep-alive every 10 s from login on, as the app writes it.
    void StartKeepAlive() {
        auto self = std::static_pointer_cast<User>(shared_from_this());
        // Scatters the first keep-alives over the 10 s period so they do not arrive in bursts:
        // user 1 starts after 7,919 ms, user 2 after 5,838 ms.
        keepAlive.expires_after(std::chrono::milliseconds(index * 7919 % 10000));
        keepAlive.async_wait([self](error_code ec) { if (!ec) self->KeepAlive(); });
    }
    // Status once a second from a random moment on.
    void StartStatus(std::int64_t firstUs) {
        running = true;
        auto self = std::static_pointer_cast<User>(shared_from_this());
        tick.expires_after(std::chrono::microseconds(firstUs));
        tick.async_wait([self](error_code ec) { if (!ec) self->Status(); });
    }
    void Status() {
        if (!running) return;
        // The value is the sending time itself, from which the partner works out the latency.
        Send(room::Type::SetUserVariables, room::Object().PutObject("vars", room::Object().PutInt("Status", static_cast<std::int32_t>(NowUs()))));
        if (sh.measuring) sh.sent++;
        auto self = std::static_pointer_cast<User>(shared_from_this());
        // Counted from the planned time, not from now, so delays do not add up: after a handler 30
        // ms late, the next one is due 970 ms later.
        tick.expires_at(tick.expiry() + std::chrono::seconds(1));
        tick.async_wait([self](error_code ec) { if (!ec) self->Status(); });
    }
    void KeepAlive() {
        // Needs a flag apart from `running`, which is still false while users log in and already
        // send keep-alives.
        if (stopped) return;
        Send(room::Type::SetUserVariables, room::Object().PutObject("vars", room::Object().PutText("empty", "")));
        auto self = std::static_pointer_cast<User>(shared_from_this());
        keepAlive.expires_at(keepAlive.expiry() + std::chrono::seconds(10));
        keepAlive.async_wait([self](error_code ec) { if (!ec) self->KeepAlive(); });
    }
    // Must run on the user's own context. Cancelling does not recall a handler that is already
    // queued, so the flags stop that one from sending and rearming.
    void StopTimers() {
        running = false;
        stopped = true;
        window = 0;
        tick.cancel();
        keepAlive.cancel();
    }
    void Publish() {
        // Fills the window: with 16, the first call sends 16 lines and then each acknowledged line
        // lets out another.
        while (window && inflight < window) {
            ++inflight;
            Send(room::Type::PublicMessage, room::Object().PutInt("room", roomId).PutText("text", line).PutObject("params", room::Object()));
        }
    }
};

// Takes the element at p * (n - 1), rounded down: of 101 values, 0.5 picks index 50 in sorted
// order. The list is reordered but loses nothing, so it can be asked again. An empty list gives
// zero.
template <class T>
T Percentile(std::vector<T>& v, double p) {
    if (v.empty()) return T{};
    std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// Waits until less than 1 MB/s arrives for `quiet` seconds (the lobby's news of the last rooms
// drained; keep-alives go on).
void Drain(Shared& sh, double quiet) {
    std::uint64_t last = sh.bytesIn;
    double still = 0;
    while (still < quiet) {
        Sleep(0.25);
        std::uint64_t now = sh.bytesIn;
        // 256 KiB in a quarter second is the 1 MB/s limit. For `quiet` = 1 four such steps in a
        // row are needed, since a busier one starts the count again.
        still = now - last < 256 * 1024 ? still + 0.25 : 0;
        last = now;
    }
}

int Rooms(const Args& a, ssl::context& ctx) {
    Pool pool(a.threads);
    Shared sh;
    const bool status = a.mode == "status";
    // Status needs whole pairs, so 10,001 users become 10,000.
    const int users = status ? a.users - a.users % 2 : 2 * a.rooms;
    sh.pairs = users / 2;
    // Read before the first connection, as the base for the memory per user.
    long rss0 = a.serverPid ? RssKb(a.serverPid) : 0;
    std::vector<std::shared_ptr<User>> us;
    // Sized once here, because the users keep pointers to its elements.
    std::vector<std::vector<std::int32_t>> lat(static_cast<std::size_t>(users));
    pool.Run();
    // Pairs come in a few at a time, each connected just before: the creator makes its room,
    // then its partner logs in and joins. Everyone logged in writes the keep-alive.
    auto t0 = Clock::now();
    double connectS = 0;
    const int inFlight = 64;
    int started = 0;
    while (sh.paired < sh.pairs) {
        if (sh.failed) return 1;
        // At most 64 pairs are under way; a new one starts when the count of finished pairs has
        // caught up, so the server is not flooded with logins.
        while (started < sh.pairs && started - sh.paired < inFlight) {
            auto c0 = Clock::now();
            for (int k = 0; k < 2; ++k) {
                // Pair 5 is made of users 10, the creator, and 11.
                int i = 2 * started + k;
                auto u = std::make_shared<User>(pool.At(static_cast<std::size_t>(i)), ctx, sh);
                u->index = i;
                u->name = "u" + std::to_string(i);
                u->roomName = "Room " + std::to_string(started);
                u->creator = k == 0;
                u->bytesIn = &sh.bytesIn;
                u->latencies = &lat[static_cast<std::size_t>(i)];
                if (!u->Open(a.port)) {
                    std::cerr << "rooms_load: connection " << i << " failed\n";
                    return 1;
                }
                asio::post(u->io, [u] { u->Read(); });
                // The creator was added just before. The link must be set before its login is
                // posted, since its thread reads `partner` once the room is joined.
                if (k == 1) us.back()->partner = u;
                us.push_back(std::move(u));
            }
            connectS += std::chrono::duration<double>(Clock::now() - c0).count();
            auto c = us[us.size() - 2];
            asio::post(c->io, [c] { c->Login(); });
            ++started;
        }
        Sleep(0.001);
        if (Clock::now() - t0 > std::chrono::seconds(900)) {
            std::cerr << "rooms_load: pairing did not finish (" << sh.paired << " of " << sh.pairs << ")\n";
            return 1;
        }
    }
    Drain(sh, 1.0);
    // Includes the drain, so at least its quiet second on top of the pairing itself.
    double pairS = std::chrono::duration<double>(Clock::now() - t0).count();
    if (sh.failed) return 1;
    std::cerr << "rooms_load: " << users << " users in " << sh.pairs << " rooms in " << pairS << " s (" << connectS
              << " s of it connecting)\n";

    if (status) {
        // A fixed seed gives the same starting moments in each run. Spread over one second, they
        // keep the load even.
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::int64_t> sec(0, 999999);
        for (auto& u : us) {
            auto first = sec(rng);
            asio::post(u->io, [u, first] { u->StartStatus(first); });
        }
        Sleep(2);  // every timer has fired once
        long rss1 = a.serverPid ? RssKb(a.serverPid) : 0;
        double cpu0 = a.serverPid ? CpuSeconds(a.serverPid) : 0;
        sh.measuring = true;
        Sleep(a.seconds);
        sh.measuring = false;
        double cpu1 = a.serverPid ? CpuSeconds(a.serverPid) : 0;
        for (auto& u : us) asio::post(u->io, [u] { u->StopTimers(); });
        // Gives the posted StopTimers time to run before the pool drops what is queued.
        Sleep(0.5);
        pool.Stop();
        // The lists are merged after the stop because until then the pool threads may still append
        // to them.
        std::vector<std::int32_t> all;
        for (auto& v : lat) all.insert(all.end(), v.begin(), v.end());
        std::size_t n = all.size();
        double p50 = Percentile(all, 0.50) / 1000.0, p99 = Percentile(all, 0.99) / 1000.0,
               p999 = Percentile(all, 0.999) / 1000.0;
        double mx = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000.0;
        // The CPU share is relative to one core: 45 s of CPU time in a 30 s run is 150 percent.
        std::printf("users=%d rooms=%d seconds=%d sent=%llu delivered=%zu p50_ms=%.3f p99_ms=%.3f p999_ms=%.3f max_ms=%.3f "
                    "rss_before_kb=%ld rss_after_kb=%ld kb_per_user=%.2f server_cpu_pct=%.1f connect_s=%.1f pair_s=%.1f\n",
                    users, sh.pairs, a.seconds, static_cast<unsigned long long>(sh.sent.load()), n, p50, p99, p999, mx, rss0, rss1,
                    users ? static_cast<double>(rss1 - rss0) / users : 0, 100.0 * (cpu1 - cpu0) / a.seconds, connectS, pairS);
        return 0;
    }
    // Fan-out: the creator of each room sends, both members receive.
    std::string line(static_cast<std::size_t>(a.size), 'm');
    // Must be set before the first line is published. Copies arriving while it is false are
    // skipped without freeing their place in the window, which would then stay taken.
    sh.measuring = true;
    for (auto& u : us)
        if (u->creator) {
            int w = a.window;
            asio::post(u->io, [u, w, line] { u->line = line; u->window = w; u->Publish(); });
        }
    Sleep(1);  // warm up
    // The rate comes from the difference of two readings, so the warm-up deliveries need no reset.
    std::uint64_t d0 = sh.deliveries;
    auto m0 = Clock::now();
    Sleep(a.seconds);
    std::uint64_t d1 = sh.deliveries;
    // Divides by the time that really passed, as a sleep can last longer than asked.
    double s = std::chrono::duration<double>(Clock::now() - m0).count();
    for (auto& u : us) asio::post(u->io, [u] { u->StopTimers(); });
    Sleep(0.3);
    pool.Stop();
    // Each line reaches both members, so messages are half the deliveries.
    std::printf("rooms=%d size=%d window=%d deliveries_per_s=%.0f messages_per_s=%.0f\n", a.rooms, a.size, a.window,
                static_cast<double>(d1 - d0) / s, static_cast<double>(d1 - d0) / s / 2);
    return 0;
}

// ---- Redis pub/sub, the same shape ----

// One RESP value at `at`; its length, or 0 when not all of it is here.
std::size_t RespValue(const std::string& b, std::size_t at, std::string* firstBulk = nullptr) {
    if (at >= b.size()) return 0;
    std::size_t eol = b.find("\r\n", at);
    if (eol == std::string::npos) return 0;
    char t = b[at];
    // Length or count after the type character; parsing stops at the line end.
    long n = std::strtol(b.c_str() + at + 1, nullptr, 10);
    std::size_t p = eol + 2;
    if (t == '+' || t == '-' || t == ':') return p - at;
    if (t == '$') {
        // A negative length is a null string, which has no bytes after its header.
        if (n < 0) return p - at;
        if (b.size() < p + static_cast<std::size_t>(n) + 2) return 0;
        if (firstBulk) *firstBulk = b.substr(p, static_cast<std::size_t>(n));
        // The whole size with header and closing line end: "$5\r\nhello\r\n" gives 4 + 5 + 2 = 11.
        return p + static_cast<std::size_t>(n) + 2 - at;
    }
    if (t == '*') {
        for (long i = 0; i < n; ++i) {
            // Passes the pointer to the first element alone, so a pushed message yields its kind
            // and not its channel or text.
            std::size_t k = RespValue(b, p, i == 0 ? firstBulk : nullptr);
            // One incomplete element makes the whole array incomplete; it is parsed from its start
            // again after the next read.
            if (!k) return 0;
            p += k;
        }
        return p - at;
    }
    return b.size() - at;  // not RESP: swallow
}
// Encodes a command as an array of strings with their byte lengths; PUBLISH becomes "$7" and then
// the word.
std::string Command(std::initializer_list<std::string> parts) {
    std::string c = "*" + std::to_string(parts.size()) + "\r\n";
    for (auto& p : parts) c += "$" + std::to_string(p.size()) + "\r\n" + p + "\r\n";
    return c;
}

struct RedisLink : Link {
    Shared& sh;
    bool publisher = false;
    std::string channel, line;
    int window = 0, inflight = 0;
    std::atomic<int>* subscribed = nullptr;
    RedisLink(asio::io_context& i, ssl::context& ctx, Shared& s) : Link(i, ctx), sh(s) {}
    void OnBytes() override {
        std::size_t at = 0;
        for (;;) {
            std::string kind;
            std::size_t k = RespValue(in, at, &kind);
            if (!k) break;
            if (publisher) {
                // Redis answers a PUBLISH with an integer. That reply frees the place in the
                // window, whereas a room's sender waits for its own copy.
                if (in[at] == ':' && window) {
                    --inflight;
                    Publish();
                }
            } else if (kind == "message") {
                if (sh.measuring) sh.deliveries++;
            } else if (kind == "subscribe") {
                (*subscribed)++;
            }
            at += k;
        }
        in.erase(0, at);
    }
    void Publish() {
        while (window && inflight < window) {
            ++inflight;
            Write(Command({"PUBLISH", channel, line}));
        }
    }
};

int Redis(const Args& a, ssl::context& ctx) {
    Pool pool(a.threads);
    Shared sh;
    std::atomic<int> subscribed{0};
    std::vector<std::shared_ptr<RedisLink>> subs, pubs;
    std::string line(static_cast<std::size_t>(a.size), 'm');
    for (int r = 0; r < a.rooms; ++r) {
        std::string ch = "room:" + std::to_string(r);
        // The first two links of a channel subscribe and the third publishes.
        for (int k = 0; k < 3; ++k) {
            auto l = std::make_shared<RedisLink>(pool.At(static_cast<std::size_t>(3 * r + k)), ctx, sh);
            l->channel = ch;
            l->line = line;
            l->subscribed = &subscribed;
            l->publisher = k == 2;
            if (!l->Open(a.port)) {
                std::cerr << "rooms_load: redis connection failed\n";
                return 1;
            }
            (l->publisher ? pubs : subs).push_back(l);
        }
    }
    for (auto& l : subs) asio::post(l->io, [l] { l->Read(); l->Write(Command({"SUBSCRIBE", l->channel})); });
    for (auto& l : pubs) asio::post(l->io, [l] { l->Read(); });
    // The handlers posted above wait in their contexts until the threads start here.
    pool.Run();
    while (subscribed < static_cast<int>(subs.size())) Sleep(0.01);
    // All subscriptions are confirmed by now; publishing earlier would send lines to channels with
    // fewer than two listeners.
    sh.measuring = true;
    for (auto& l : pubs) {
        int w = a.window;
        asio::post(l->io, [l, w] { l->window = w; l->Publish(); });
    }
    Sleep(1);
    std::uint64_t d0 = sh.deliveries;
    auto m0 = Clock::now();
    Sleep(a.seconds);
    std::uint64_t d1 = sh.deliveries;
    double s = std::chrono::duration<double>(Clock::now() - m0).count();
    // Replies still arriving no longer trigger a new PUBLISH.
    for (auto& l : pubs) asio::post(l->io, [l] { l->window = 0; });
    Sleep(0.3);
    pool.Stop();
    std::printf("channels=%d size=%d window=%d deliveries_per_s=%.0f messages_per_s=%.0f\n", a.rooms, a.size, a.window,
                static_cast<double>(d1 - d0) / s, static_cast<double>(d1 - d0) / s / 2);
    return 0;
}

}  // namespace

// Exit code 2 means wrong usage, 1 a run that could not connect or pair up, and 0 a printed result
// line.
int main(int argc, char** argv) {
    Args a;
    if (argc < 2) {
        std::cerr << "usage: rooms_load status|fanout|redis --port P --ca F [--users N] [--rooms R] [--seconds S] [--size B] "
                     "[--window W] [--threads T] [--server-pid PID]\n";
        return 2;
    }
    a.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--port") a.port = std::stoi(v);
        else if (k == "--ca") a.ca = v;
        else if (k == "--users") a.users = std::stoi(v);
        else if (k == "--rooms") a.rooms = std::stoi(v);
        else if (k == "--seconds") a.seconds = std::stoi(v);
        else if (k == "--size") a.size = std::stoi(v);
        else if (k == "--window") a.window = std::stoi(v);
        else if (k == "--threads") a.threads = std::stoi(v);
        else if (k == "--server-pid") a.serverPid = std::stoi(v);
        else {
            std::cerr << "rooms_load: unknown option " << k << "\n";
            return 2;
        }
    }
    ssl::context ctx(ssl::context::tls_client);
    ctx.set_verify_mode(ssl::verify_peer);
    // Throws when the file cannot be read, so --ca is needed in each mode.
    ctx.load_verify_file(a.ca);
    if (a.mode == "status" || a.mode == "fanout") return Rooms(a, ctx);
    if (a.mode == "redis") return Redis(a, ctx);
    std::cerr << "rooms_load: unknown mode " << a.mode << "\n";
    return 2;
}
