// What an operator relies on, on the real server: the JSON log, /metrics, and a certificate
// renewal through SIGHUP that leaves everyone connected in their rooms.
#include <signal.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "RoomsTest.h"
#include "servers/courseware/DevCertificates.h"

namespace wardtest {
namespace {

using engine::RoomEventType;
using engine::RoomVariable;
using engine::room::Encode;
using engine::room::Object;
using engine::room::Type;

// Adds log parsing and a two-client room to the fixture. SetUp has already started a server when a
// test body begins, so a test that needs other arguments calls StartServer again before any client
// connects.
class OperationsTest : public RoomsTest {
protected:
    // Lines of the server's output, each parsed; a line that is not JSON fails the test.
    std::vector<nlohmann::json> LogLines() {
        std::vector<nlohmann::json> lines;
        std::istringstream out(server->Output());
        for (std::string line; std::getline(out, line);) {
            if (line.empty()) continue;
            // With exceptions turned off a bad line comes back as a discarded value, so the
            // failure prints that line and the lines after it are still read.
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (!j.is_discarded()) lines.push_back(std::move(j));
        }
        return lines;
    }
    // Searches the whole output each time, so an event logged before the call counts at once. The
    // quotes around the name keep one event from matching a longer one, and the clients are pumped
    // during the wait so that their links stay served.
    bool Logged(const std::string& event, double seconds = 10) {
        return PumpUntil([this] { PumpAll(); },
                         [&] { return server->Output().find("\"event\":\"" + event + "\"") != std::string::npos; }, seconds);
    }
    // Alice over the direct port and Bob over the tunnel, in one room.
    Recorder a, b;
    void Pair() {
        LogIn(a, "Alice");
        // The direct port refuses connections while httpPort stays the server's own, which leaves
        // the client only the tunnel. LogIn replaces options only when their port is 9090, so
        // these reach Connect unchanged.
        auto tunnel = server->Options();
        tunnel.port = ClosedPort();
        LogIn(b, "Bob", tunnel);
        ASSERT_TRUE(b.c.UsingTunnel());
        Create(a, "Pair room");
        Join(b, "Pair room");
    }
    // A line each way arrives.
    void StillTalking(const std::string& tag) {
        // Counted before sending, so lines from an earlier call cannot satisfy this one. A sender
        // also receives its own line, hence two more on each side: if b has 2 messages already,
        // the wait ends at 4.
        int toB = b.Count(RoomEventType::PublicMessage), toA = a.Count(RoomEventType::PublicMessage);
        a.c.SendPublicMessage("from a " + tag, a.c.JoinedRoom(), {});
        b.c.SendPublicMessage("from b " + tag, b.c.JoinedRoom(), {});
        ASSERT_TRUE(Until([&] {
            return b.Count(RoomEventType::PublicMessage) >= toB + 2 && a.Count(RoomEventType::PublicMessage) >= toA + 2;
        })) << tag << "\n" << server->Output();
        EXPECT_TRUE(a.c.IsConnected() && b.c.IsConnected()) << tag;
        // A link that dropped and came back could still look connected; the count of two shows
        // that both are members of the room.
        EXPECT_EQ(a.c.JoinedRoom()->userCount, 2) << tag;
    }
};

TEST_F(OperationsTest, LogLinesAreJsonAndKeepNamesAsTheyAre) {
    Recorder zoe;
    LogIn(zoe, "Zoé Ñandú 学生");
    Create(zoe, "Salle été");
    RawLink raw(server->port(), server->caFile().string());
    // Two payload bytes follow the length: version 9 and type 1. The size 6 is given because the
    // text starts with zero bytes, where a plain C string would end.
    ASSERT_TRUE(raw.Write(std::string("\x00\x00\x00\x02\x09\x01", 6)));  // a bad frame: its error is logged
    // The reply shows that the server has dealt with the frame before the log is read.
    ASSERT_TRUE(raw.ReadUntil(Type::Error));
    bool login = false, room = false, bad = false;
    for (auto& line : LogLines()) {
        // A line without the field gives an empty string and so matches none of the three events.
        std::string event = line.value("event", "");
        if (event == "login" && line.value("user", "") == "Zoé Ñandú 学生") login = true;
        if (event == "room_created" && line.value("room", "") == "Salle été" && line.value("by", "") == "Zoé Ñandú 学生") room = true;
        if (event == "bad_frame" && line.value("error", "").find("protocol version 9") != std::string::npos) bad = true;
    }
    EXPECT_TRUE(login && room && bad) << server->Output();
    EXPECT_NE(server->Output().find("\"user\":\"Zoé Ñandú 学生\""), std::string::npos);  // UTF-8 as is, not escaped
}

TEST_F(OperationsTest, MetricsCountUsersRoomsFramesAndRequestsInThePrometheusFormat) {
    Pair();
    RawLink raw(server->port(), server->caFile().string());
    // Version 1 is accepted, but type 0x63, which is 99, is unknown. The link stays open
    // afterwards and is still there when the metrics are read.
    ASSERT_TRUE(raw.Write(std::string("\x00\x00\x00\x02\x01\x63", 6)));  // one bad frame
    ASSERT_TRUE(raw.ReadUntil(Type::Error));
    std::string health, text;
    ASSERT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/healthz", &health), 200);
    ASSERT_EQ(HttpsGet("localhost", server->httpPort(), server->caFile().string(), "/metrics", &text), 200);
    std::map<std::string, double> values;
    std::set<std::string> typed;
    // Group 1 is the name, group 2 the whole label set with its braces, and group 4 the value;
    // group 3 only serves the repetition.
    const std::regex sample(R"(([a-z_]+)(\{[a-z]+="[^"]*"(,[a-z]+="[^"]*")*\})? ([0-9.e+-]+))");
    const std::regex type(R"(# TYPE ([a-z_]+) (counter|gauge))");
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.rfind("# HELP ", 0) == 0) continue;
        if (std::regex_match(line, m, type)) {
            typed.insert(m[1]);
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, m, sample)) << line;
        // Samples are checked as they are met, so a TYPE line that comes after its sample fails
        // too.
        EXPECT_TRUE(typed.count(m[1])) << "no TYPE before " << line;
        // Labels are part of the key, so each path and status pair has its own entry; without
        // labels group 2 is empty and the key is the bare name.
        values[std::string(m[1]) + std::string(m[2])] = std::stod(m[4]);
    }
    EXPECT_EQ(values["wardsim_rooms_users"], 2);
    EXPECT_EQ(values["wardsim_rooms_rooms"], 1);
    // More than the two users, because the raw link is connected without having logged in.
    EXPECT_EQ(values["wardsim_rooms_connections"], 3);
    EXPECT_EQ(values["wardsim_rooms_tunnel_sessions"], 1);
    EXPECT_EQ(values["wardsim_rooms_bad_frames_total"], 1);
    EXPECT_EQ(values["wardsim_rooms_logins_total"], 2);
    EXPECT_GE(values["wardsim_rooms_frames_received_total"], 4);  // two logins, a room made and joined
    EXPECT_GT(values["wardsim_rooms_frames_sent_total"], 4);
    EXPECT_EQ(values["wardsim_rooms_http_requests_total{path=\"/healthz\",status=\"200\"}"], 1);
    EXPECT_GE(values["wardsim_rooms_http_requests_total{path=\"/tunnel/open\",status=\"200\"}"], 1);
    // This is a Unix time and not the seconds left: even ten years of validity would be only about
    // 3.2e8.
    EXPECT_GT(values["wardsim_rooms_certificate_expiry_seconds"], 1.7e9);
    EXPECT_EQ(values["wardsim_rooms_faults_total"], 0);
}

// A renewal keeps the CA and changes the certificate, as a real one does: the pair goes on
// talking on the connections it had, new connections get the new certificate, and files that
// cannot be used leave the current one in place.
TEST_F(OperationsTest, SighupReloadsTheCertificateWithoutDroppingConnectionsOrRooms) {
    namespace fs = std::filesystem;
    const fs::path shared = SharedDataDir();
    courseware::DevCertificates::Ensure(shared);  // the CA every client here trusts
    TempDir renewed, live;
    // Only the CA pair is copied, so Ensure has to issue a server certificate of its own under
    // that CA.
    for (const char* f : {"dev-ca.pem", "dev-ca-key.pem"}) fs::copy_file(shared / f, renewed.path() / f);
    auto next = courseware::DevCertificates::Ensure(renewed.path());  // same CA, a new certificate
    // The server gets copies in a directory of its own, so overwriting them leaves the shared
    // files that other tests' servers use as they were.
    const fs::path cert = live.path() / "cert.pem", key = live.path() / "key.pem";
    fs::copy_file(shared / "dev-server.pem", cert);
    fs::copy_file(shared / "dev-server-key.pem", key);
    const std::string ca = server->caFile().string();
    const std::string before = CertificateFingerprint(cert.string()), after = CertificateFingerprint(next.certFile.string());
    // With equal fingerprints the later checks could not tell a reload from no reload.
    ASSERT_NE(before, after);

    // Takes the place of the server from SetUp. It uses the same data directory, so the CA path
    // read above still holds.
    StartServer({"--cert", cert.string(), "--key", key.string()});
    Pair();
    EXPECT_EQ(ServedCertificate(server->port(), ca), before);

    // Both files are in place before the signal, since a certificate does not work with the key of
    // another.
    fs::copy_file(next.certFile, cert, fs::copy_options::overwrite_existing);
    fs::copy_file(next.keyFile, key, fs::copy_options::overwrite_existing);
    server->Signal(SIGHUP);
    ASSERT_TRUE(Logged("certificate_reloaded")) << server->Output();
    EXPECT_EQ(ServedCertificate(server->port(), ca), after);
    EXPECT_EQ(ServedCertificate(server->httpPort(), ca), after);
    StillTalking("after the reload");

    // Only the key is spoiled. The handshakes below can then succeed only with the key the server
    // already holds in memory.
    std::ofstream(key, std::ios::trunc) << "not a key\n";
    server->Signal(SIGHUP);
    ASSERT_TRUE(Logged("certificate_reload_failed")) << server->Output();
    EXPECT_EQ(ServedCertificate(server->port(), ca), after);
    StillTalking("after a failed reload");
    std::string metrics;
    ASSERT_EQ(HttpsGet("localhost", server->httpPort(), ca, "/metrics", &metrics), 200);
    // The newlines pin the match to a whole line, so a value of 10 or the name inside a HELP line
    // does not pass.
    EXPECT_NE(metrics.find("\nwardsim_rooms_certificate_reloads_total 1\n"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("\nwardsim_rooms_certificate_reload_failures_total 1\n"), std::string::npos);
    EXPECT_EQ(server->Output().find("\"event\":\"drop\""), std::string::npos) << server->Output();
}

}  // namespace
}  // namespace wardtest
