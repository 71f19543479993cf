// The app's requests against the real server over TLS, with a CA made for the test.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "ServerProcess.h"
#include "servers/courseware/Store.h"
#include <nlohmann/json.hpp>
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/records/AESEncryption.h"
#include "game/records/AttemptStore.h"
#include "game/records/GameRecord.h"
#include "game/records/GameRecordNetwork.h"
#include "game/records/RecordSubmission.h"
#include "support/EngineFixture.h"

namespace {

using ward::GameRecordInfo;
using ward::GameRecordNetwork;
using ward::SaveOutcome;
using wardtest::RunUntil;
using wardtest::ServerProcess;

// A raw TLS connection to the server, trusting the test's CA, at the protocol versions given.
class TlsConnection {
public:
    TlsConnection(int port, const std::string& caFile, int minVersion, int maxVersion) {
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

    std::vector<bool> skipBody;  // replies to HEAD carry a length but no body

private:
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
};

class Courseware : public wardtest::EngineTest {
protected:
    wardtest::TempDir dir;
    std::optional<ServerProcess> server;

    void SetUp() override {
        server.emplace(dir / "server", std::vector<std::string>{"--read-timeout", "2"});
        std::string out;
        ASSERT_TRUE(server->Start(&out)) << out;
        wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());
    }

    static GameRecordInfo Record(std::string id, std::string name, int score, std::string game = "NS1A") {
        return GameRecordInfo(std::move(id), std::move(name), GameRecordInfo::Now(), "2.2", "T07", std::move(game),
                              score, 140, false);
    }
    SaveOutcome Save(const GameRecordInfo& r) {
        std::optional<SaveOutcome> got;
        engine.routines().Start(nullptr, GameRecordNetwork::SendRecord(engine, r, [&](const SaveOutcome& o) { got = o; }));
        EXPECT_TRUE(RunUntil(engine, [&] { return got.has_value(); }));
        return got.value_or(SaveOutcome{});
    }
    ward::Top10Reply Top10(ward::Enums::Scene scene) {
        std::optional<ward::Top10Reply> got;
        engine.routines().Start(nullptr, GameRecordNetwork::getTop10Record(engine, scene, [&](auto& r) { got = r; }));
        EXPECT_TRUE(RunUntil(engine, [&] { return got.has_value(); }));
        return got.value_or(ward::Top10Reply{});
    }
    ward::LoginOutcome Login(std::string email, std::string password) {
        std::optional<ward::LoginOutcome> got;
        engine.routines().Start(nullptr, GameRecordNetwork::Login(engine, email, password, [&](auto& r) { got = r; }));
        EXPECT_TRUE(RunUntil(engine, [&] { return got.has_value(); }));
        return got.value_or(ward::LoginOutcome{});
    }
    std::shared_ptr<engine::HttpRequest> Raw(const std::string& page, std::string body,
                                             const std::string& type = "application/x-www-form-urlencoded") {
        auto req = engine.Service<engine::HttpClient>().Post(server->url() + page, std::move(body), type);
        EXPECT_TRUE(RunUntil(engine, [&] { return req->IsDone(); }));
        return req;
    }
};

TEST_F(Courseware, SavesRankAsTheTopTenWithEachStudentsBestOnce) {
    EXPECT_TRUE(Save(Record("s1", "Ana", 100)).accepted());
    EXPECT_TRUE(Save(Record("s2", "Bo", 120)).accepted());
    EXPECT_TRUE(Save(Record("s1", "Ana", 130)).accepted());   // Ana's better score replaces her first
    EXPECT_TRUE(Save(Record("s3", "Cy", 120)).accepted());    // ties Bo: Bo was first
    EXPECT_TRUE(Save(Record("s1", "Ana", 90)).accepted());    // lower: changes nothing
    EXPECT_TRUE(Save(Record("s4", "Di", 140, "NS2A")).accepted());
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(Save(Record("x" + std::to_string(i), "X", 10 + i)).accepted());

    auto top = Top10(ward::Enums::Scene::NS1A);
    ASSERT_FALSE(top.failed) << top.error;
    ASSERT_EQ(top.entries.size(), 10u);
    EXPECT_EQ(top.entries[0].studentName, "Ana");
    EXPECT_EQ(top.entries[0].score, "130");
    EXPECT_EQ(top.entries[0].studTutorialGroup, "T07");
    EXPECT_EQ(top.entries[1].studentName, "Bo");
    EXPECT_EQ(top.entries[2].studentName, "Cy");
    EXPECT_EQ(top.entries[9].score, "15");
    EXPECT_EQ(Top10(ward::Enums::Scene::NS2A).entries.size(), 1u);
    EXPECT_TRUE(Top10(ward::Enums::Scene::NS3B).entries.empty());
}

TEST_F(Courseware, SignInAndVersionsSetFromTheCommandLine) {
    std::string db = "--data-dir '" + server->dataDir().string() + "'";
    ASSERT_EQ(ServerProcess::Command("users add Mei.Tan@Example.edu --family-name Tan " + db, "s3cret pass\n"), 0);
    ASSERT_EQ(ServerProcess::Command("version set --platform android --version 1.7.0 --force --store-url "
                                     "https://store.example/app " + db), 0);
    EXPECT_NE(ServerProcess::Command("version set --platform android --version '1.7 beta' " + db), 0);

    EXPECT_TRUE(Login(" mei.tan@example.edu ", "s3cret pass").succeeded);
    auto wrong = Login("mei.tan@example.edu", "guess");
    auto unknown = Login("nobody@example.edu", "guess");
    EXPECT_FALSE(wrong.succeeded);
    EXPECT_FALSE(wrong.errorMessage.empty());
    EXPECT_EQ(wrong.errorMessage, unknown.errorMessage);  // never tells whether the address exists

    // Failed attempts are slowed: past a few from one address, even a right password (here of
    // another account) waits, without a check, and the reply says so.
    ASSERT_EQ(ServerProcess::Command("users add ola@example.edu --family-name Berg " + db, "other pass\n"), 0);
    for (int i = 0; i < 5; ++i) Login("nobody" + std::to_string(i) + "@example.edu", "guess");
    auto slowed = Login("ola@example.edu", "other pass");
    EXPECT_FALSE(slowed.succeeded);
    EXPECT_NE(slowed.errorMessage, wrong.errorMessage);
    EXPECT_FALSE(slowed.errorMessage.empty());

    std::optional<ward::PageReply> v;
    engine.routines().Start(nullptr, GameRecordNetwork::GetVersion(engine, [&](auto& r) { v = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return v.has_value(); }));
    ASSERT_TRUE(v->xml) << v->error;
    pugi::xml_node data = v->xml.document->child("data");
    EXPECT_STREQ(data.attribute("androidVer").value(), "1.7.0");
    EXPECT_STREQ(data.attribute("androidForceUpdate").value(), "true");
    EXPECT_STREQ(data.attribute("androidClient").value(), "https://store.example/app");
    EXPECT_STREQ(data.attribute("iosForceUpdate").value(), "false");

    // Passwords and field values never reach the log.
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(10), 0);
    std::string out = server->Output();
    EXPECT_NE(out.find("\"stopped\""), std::string::npos);
    EXPECT_NE(out.find("/azure_auth.aspx"), std::string::npos);
    EXPECT_EQ(out.find("s3cret"), std::string::npos);
    EXPECT_EQ(out.find("mei.tan"), std::string::npos);
}

TEST_F(Courseware, BadInputIsRefusedAndNothingIsStored) {
    ward::AESEncryption aes("tHwOqLmPzYdK7cXb"), other("QWERTYUIOPASDFGH");
    auto enc = [&](const char* v) { return ward::Form::Escape(aes.EncryptBase64(v)); };
    std::string good = "StudentID=" + enc("s9") + "&studentName=" + enc("Eve") + "&studentYear=" + enc("2.1") +
                       "&studTutorialGroup=" + enc("T01") + "&Score=" + enc("50") + "&totalScore=" + enc("140");
    struct Case {
        const char* what;
        std::string page, body, type;
        long status;  // 200: a rejection in the reply
    } cases[] = {
        {"missing field", "save_record.aspx", "action=saveChallenge1A&StudentID=" + enc("s9"), "", 200},
        {"extra field", "save_record.aspx", "action=saveChallenge1A&" + good + "&more=" + enc("x"), "", 200},
        {"bad Base64", "save_record.aspx", "action=saveChallenge1A&" + good.substr(0, good.size() - 6) + "%3D%3D%3D", "", 200},
        {"wrong key", "save_record.aspx",
         "action=saveChallenge1A&" + good.substr(0, good.find("&Score=")) + "&Score=" +
             ward::Form::Escape(other.EncryptBase64("50")) + "&totalScore=" + enc("140"), "", 200},
        {"score above total", "save_record.aspx",
         "action=saveChallenge1A&" + good.substr(0, good.find("&Score=")) + "&Score=" + enc("150") + "&totalScore=" + enc("140"), "", 200},
        {"unknown scenario", "save_record.aspx", "action=saveChallenge9Z&" + good, "", 200},
        {"bad escape", "save_record.aspx", "action=saveChallenge1A&StudentID=%zz", "", 400},
        {"not a form", "save_record.aspx", "action=saveChallenge1A&" + good, "text/plain", 415},
        {"oversized", "save_record.aspx", "action=saveChallenge1A&x=" + std::string(70 * 1024, 'a'), "", 413},
        {"unknown page", "default.aspx", "", "", 404},
    };
    for (const Case& c : cases) {
        auto r = Raw(c.page, c.body, c.type.empty() ? "application/x-www-form-urlencoded" : c.type);
        EXPECT_EQ(r->status(), c.status) << c.what;
        if (c.status == 200) {
            EXPECT_NE(r->body().find("data=\"rejected\""), std::string::npos) << c.what;
        }
    }
    // A save made under another key is a rejection for the app too.
    engine.Service<engine::Platform>().mutableSettings().fieldKey = "QWERTYUIOPASDFGH";
    SaveOutcome o = Save(Record("s9", "Eve", 50));
    EXPECT_EQ(o.kind, SaveOutcome::Kind::Rejected);
    EXPECT_EQ(o.error, "Invalid XML attribute");
    engine.Service<engine::Platform>().mutableSettings().fieldKey = "tHwOqLmPzYdK7cXb";
    EXPECT_TRUE(Top10(ward::Enums::Scene::NS1A).entries.empty());

    // A client that connects and sends nothing is dropped after the read time limit.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char b;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(recv(fd, &b, 1, 0), 0);  // closed by the server
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    close(fd);
    EXPECT_TRUE(Save(Record("s9", "Eve", 50)).accepted());  // and it goes on serving
}

TEST_F(Courseware, UnreachableUntrustedAndSilentServersFail) {
    // An untrusted certificate: the system roots do not know the test's CA. A connection that
    // was verified while the CA was trusted must not carry a request once it no longer is.
    EXPECT_TRUE(Save(Record("s1", "Ana", 1)).accepted());
    engine.Service<engine::Platform>().mutableSettings().caFile.clear();
    SaveOutcome untrusted = Save(Record("s1", "Ana", 1));
    EXPECT_EQ(untrusted.kind, SaveOutcome::Kind::Failed);
    EXPECT_FALSE(untrusted.error.empty());

    // A closed port.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    auto& s = engine.Service<engine::Platform>().mutableSettings();
    s.caFile = server->caFile().string();
    s.coursewareUrl = "https://localhost:" + std::to_string(port) + "/";
    EXPECT_EQ(Save(Record("s1", "Ana", 1)).kind, SaveOutcome::Kind::Failed);

    // A server that accepts and never answers: the request time limit ends it.
    ASSERT_EQ(listen(fd, 4), 0);
    s.requestTimeoutSeconds = 1;
    auto start = std::chrono::steady_clock::now();
    SaveOutcome silent = Save(Record("s1", "Ana", 1));
    EXPECT_EQ(silent.kind, SaveOutcome::Kind::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    close(fd);
}

// Each accepted record's attempt follows it to our own page and is stored with it, durably; a
// server without the page (an older one) answers 404, which fails nothing.
TEST_F(Courseware, AttemptsFollowTheirRecordsAndOutliveTheServer) {
    ward::GameRecord store(dir / "app");
    ward::AttemptStore attempts(dir / "app");
    GameRecordInfo first = Record("s1", "Ana", 100), second = Record("s2", "Bo", 120), earlier = Record("s0", "Cy", 90);
    store.Add(earlier);  // from before attempts were kept: its record goes alone
    store.Add(first);
    store.Add(second);
    ward::AttemptLog played;
    played.QuizShown(1, 1, "full flow", true);
    played.QuizTry(2, 1, true);
    ASSERT_TRUE(attempts.Put(first, played, store.recordList()));
    ASSERT_TRUE(attempts.Put(second, ward::AttemptLog{}, store.recordList()));
    ASSERT_TRUE(attempts.SetReflection(first, "Call sooner."));

    ward::RecordSubmission batch;
    std::optional<ward::RecordSubmission::Result> result;
    ASSERT_TRUE(batch.Start(engine, nullptr, store, nullptr, [&](auto& r) { result = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->allAccepted) << result->error;
    EXPECT_TRUE(log.Contains("the attempt of the NS1A record is stored with it"));

    // Stopped and started again: the attempts are in its database, one per record.
    server->Signal(SIGTERM);
    ASSERT_EQ(server->Wait(10), 0);
    std::string out;
    ASSERT_TRUE(server->Start(&out)) << out;
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());
    ASSERT_TRUE(Save(first).accepted());  // a resend replaces its attempt
    auto resent = GameRecordNetwork::SendAttempt(engine, first, (dir / "app").string());
    ASSERT_TRUE(resent);
    ASSERT_TRUE(RunUntil(engine, [&] { return resent->IsDone(); }));
    EXPECT_EQ(GameRecordNetwork::ReadSaveReply(*resent).kind, SaveOutcome::Kind::Accepted);
    server->Signal(SIGTERM);
    ASSERT_EQ(server->Wait(10), 0);
    auto kept = courseware::OpenSqliteStore(dir / "server" / "courseware.db")->Attempts();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].studentId, "s1");
    EXPECT_EQ(kept[0].type, "Challenge1A");
    EXPECT_EQ(kept[0].recordDateMs, first.date.time_since_epoch().count());
    auto body = nlohmann::json::parse(kept[0].body);
    EXPECT_EQ(body["reflection"], "Call sooner.");
    EXPECT_EQ(body["log"], played.ToJson());
    EXPECT_EQ(kept[1].studentId, "s2");
    ASSERT_TRUE(server->Start(&out)) << out;  // for the fixture's own stop
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());

    // The 404 of an older server is logged and nothing else happens.
    auto old = Raw("no_attempt_page.aspx", "action=saveAttempt1A");
    ASSERT_EQ(old->status(), 404);
    log.Clear();
    GameRecordNetwork::LogAttemptReply(*old, first);
    EXPECT_TRUE(log.Contains("has no save_attempt.aspx page (an older one)"));
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Warn));
}

TEST_F(Courseware, BatchSubmissionStopsAtTheFirstRejectionAndMarksByIdentity) {
    ward::GameRecord store(dir / "app");
    store.Add(Record("s1", "Ana", 100));                           // oldest
    store.Add(Record("s2", "Bo", 150));                            // above the total: rejected
    store.Add(Record("s3", "Cy", 120));
    GameRecordInfo done = Record("s4", "Di", 1);
    done.submitted = true;
    store.Add(done);

    ward::RecordSubmission batch;
    std::vector<std::string> sent;
    std::optional<ward::RecordSubmission::Result> result;
    auto each = [&](const GameRecordInfo& r, const SaveOutcome&) { sent.push_back(r.studentId); };
    ASSERT_TRUE(batch.Start(engine, nullptr, store, each, [&](auto& r) { result = r; }));
    EXPECT_FALSE(batch.Start(engine, nullptr, store, each, nullptr));  // a second tap is ignored
    store.Add(Record("s5", "Ed", 5));  // a newer record shifts every index meanwhile
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_FALSE(batch.running());

    EXPECT_EQ(sent, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_FALSE(result->allAccepted);
    EXPECT_EQ(result->error, "Invalid XML attribute");
    std::vector<bool> marks;
    ward::GameRecord reread(dir / "app");
    for (auto& r : reread.recordList()) marks.push_back(r.submitted);
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, true}));  // s5 s4 s3 s2 s1
}

TEST_F(Courseware, SpeaksOnlyTls12And13AndKeepsConnectionsWithinTheirLimits) {
    int port = server->port();
    std::string ca = server->caFile().string();
    EXPECT_FALSE(TlsConnection(port, ca, TLS1_VERSION, TLS1_1_VERSION).connected());
    EXPECT_EQ(TlsConnection(port, ca, TLS1_2_VERSION, TLS1_2_VERSION).version(), TLS1_2_VERSION);

    // The health page, a HEAD (a length, no body) and the next request on the same connection.
    TlsConnection c(port, ca, TLS1_3_VERSION, TLS1_3_VERSION);
    ASSERT_TRUE(c.connected());
    c.skipBody = {true, false};
    ASSERT_TRUE(c.Send("HEAD /healthz HTTP/1.1\r\nHost: localhost\r\n\r\nGET /healthz HTTP/1.1\r\nHost: localhost\r\n\r\n"));
    std::string replies = c.Read(2);
    auto second = replies.find("HTTP/1.1", 1);
    ASSERT_NE(second, std::string::npos) << replies;
    EXPECT_EQ(replies.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << replies;
    EXPECT_EQ(replies.find("{", 0), replies.find("{", second)) << "a HEAD reply carried a body";
    EXPECT_NE(replies.find("{\"status\":\"ok\",\"store\":\"sqlite\"}", second), std::string::npos) << replies;

    // A client that trickles its request is cut off at the read time limit (2 s here), whole
    // request counted, not per byte.
    signal(SIGPIPE, SIG_IGN);  // a write after the server hung up must fail, not end the test
    TlsConnection slow(port, ca, TLS1_2_VERSION, TLS1_3_VERSION);
    ASSERT_TRUE(slow.connected());
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(slow.Send("GET /healthz HTTP/1.1\r\nX-Slow: "));
    for (int i = 0; i < 40 && !slow.WaitReadable(100); ++i) slow.Send("x");
    EXPECT_EQ(slow.Read(1), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(Save(Record("s1", "Ana", 5)).accepted());  // and it goes on serving
}

}  // namespace
