// The app's requests against the real server over TLS, with a CA made for the test.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <thread>

#include "ServerProcess.h"
#include "TlsConnection.h"
#include "servers/courseware/Store.h"
#include <nlohmann/json.hpp>
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/records/CommonFunction.h"
#include "game/core/Constants.h"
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
using wardtest::TlsConnection;

// Each test gets its own server process on an empty data directory, with the engine's settings
// pointed at it. The helpers start one of the app's network routines and run the engine until its
// callback has delivered, so a test reads like a list of blocking calls.
class Courseware : public wardtest::EngineTest {
protected:
    wardtest::TempDir dir;
    // Optional because it can be built only in SetUp, and because a test may replace it with a
    // server that has other options.
    std::optional<ServerProcess> server;

    void SetUp() override {
        // Two seconds is what the tests with silent and trickling clients measure against.
        server.emplace(dir / "server", std::vector<std::string>{"--read-timeout", "2"});
        std::string out;
        ASSERT_TRUE(server->Start(&out)) << out;
        // The address is taken after Start. A test that stops and starts the server has to call
        // this again before the app's next request.
        wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());
    }

    // The total is looked up from the scenario (140 for NS1A, 130 for NS1B, 160 for NS2A), so a
    // record is valid unless the score exceeds it. `game` must be a name of the Scene enum,
    // because the parsed value is dereferenced unchecked.
    static GameRecordInfo Record(std::string id, std::string name, int score, std::string game = "NS1A") {
        int total = ward::Constants::Score::MaxScore(*ward::TryParseEnum<ward::Enums::Scene>(game));
        return GameRecordInfo(std::move(id), std::move(name), GameRecordInfo::Now(), "2.2", "T07", std::move(game),
                              score, total, false);
    }
    // The routine only moves while the engine runs, so RunUntil drives it until the callback fills
    // `got`. On a timeout the expectation fails and a default outcome is returned, which lets the
    // test go on instead of reading an empty optional.
    SaveOutcome Save(const GameRecordInfo& r) {
        std::optional<SaveOutcome> got;
        engine.routines().Start(nullptr, GameRecordNetwork::SendRecord(engine, r, [&](const SaveOutcome& o) { got = o; }));
        EXPECT_TRUE(RunUntil(engine, [&] { return got.has_value(); }));
        return got.value_or(SaveOutcome{});
    }
    // Check `failed` as well as the entries where it matters: a scenario without records is an
    // empty list and no failure.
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
    // Posts a body as it stands, past the app's own form building. Malformed requests can be sent
    // this way, and the HTTP status can be read, which the outcome types do not show. The page
    // name is appended directly to the server's address.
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
    // Twelve more students with 10 to 21 points make fifteen candidates, so the list has to be cut
    // at ten.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(Save(Record("x" + std::to_string(i), "X", 10 + i)).accepted());

    auto top = Top10(ward::Enums::Scene::NS1A);
    ASSERT_FALSE(top.failed) << top.error;
    ASSERT_EQ(top.entries.size(), 10u);
    EXPECT_EQ(top.entries[0].studentName, "Ana");
    EXPECT_EQ(top.entries[0].score, "130");
    EXPECT_EQ(top.entries[0].studTutorialGroup, "T07");
    EXPECT_EQ(top.entries[1].studentName, "Bo");
    EXPECT_EQ(top.entries[2].studentName, "Cy");
    // Behind Ana, Bo and Cy come 21, 20, 19, 18, 17, 16 and 15 points, so the tenth entry is the
    // student x5.
    EXPECT_EQ(top.entries[9].score, "15");
    EXPECT_EQ(Top10(ward::Enums::Scene::NS2A).entries.size(), 1u);
    EXPECT_TRUE(Top10(ward::Enums::Scene::NS3B).entries.empty());
}

// The commands run as separate processes on the data directory of the running server, so the
// sign-ins and the version reply also show that it sees changes made from outside.
TEST_F(Courseware, SignInAndVersionsSetFromTheCommandLine) {
    std::string db = "--data-dir '" + server->dataDir().string() + "'";
    // Stored from a mixed-case address; the sign-in below uses lower case with spaces around it,
    // so neither may matter.
    ASSERT_EQ(ServerProcess::Command("users add Mei.Tan@Example.edu --family-name Tan " + db, "s3cret pass\n"), 0);
    ASSERT_EQ(ServerProcess::Command("version set --platform android --version 1.7.0 --force --store-url "
                                     "https://store.example/app " + db), 0);
    EXPECT_NE(ServerProcess::Command("version set --platform android --version '1.7 beta' " + db), 0);
    // A mandatory update with nothing for its button to open would strand every student.
    for (const char* url : {"", "--store-url http://store.example/app", "--store-url https://"})
        EXPECT_NE(ServerProcess::Command("version set --platform ios --version 9.0.0 --force " + std::string(url) + " " + db), 0)
            << url;

    EXPECT_TRUE(Login(" mei.tan@example.edu ", "s3cret pass").succeeded);
    auto wrong = Login("mei.tan@example.edu", "guess");
    auto unknown = Login("nobody@example.edu", "guess");
    EXPECT_FALSE(wrong.succeeded);
    EXPECT_FALSE(wrong.errorMessage.empty());
    EXPECT_EQ(wrong.errorMessage, unknown.errorMessage);  // never tells whether the address exists


    std::optional<ward::PageReply> v;
    // The version reply is checked in the form the app gets it, as parsed XML attributes.
    engine.routines().Start(nullptr, GameRecordNetwork::GetVersion(engine, [&](auto& r) { v = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return v.has_value(); }));
    ASSERT_TRUE(v->xml) << v->error;
    pugi::xml_node data = v->xml.document->child("data");
    EXPECT_STREQ(data.attribute("androidVer").value(), "1.7.0");
    EXPECT_STREQ(data.attribute("androidForceUpdate").value(), "true");
    EXPECT_STREQ(data.attribute("androidClient").value(), "https://store.example/app");
    // The refused iOS commands above must not have left a forced update behind.
    EXPECT_STREQ(data.attribute("iosForceUpdate").value(), "false");

    // Passwords and field values never reach the log.
    server->Signal(SIGTERM);
    // Waiting for the exit first makes sure the output is complete, with its "stopped" line.
    // Status 0 means that SIGTERM is an orderly stop.
    EXPECT_EQ(server->Wait(10), 0);
    std::string out = server->Output();
    EXPECT_NE(out.find("\"stopped\""), std::string::npos);
    EXPECT_NE(out.find("/azure_auth.aspx"), std::string::npos);
    EXPECT_EQ(out.find("s3cret"), std::string::npos);
    EXPECT_EQ(out.find("mei.tan"), std::string::npos);
}

// Each case departs from an acceptable form in one respect. That nothing was stored is checked
// once for the whole list, through the top tens of the two scenarios the cases name, so an
// accepted case would show up there.
TEST_F(Courseware, BadInputIsRefusedAndNothingIsStored) {
    // `aes` has the key the server decrypts with, `other` a different one.
    ward::AESEncryption aes("tHwOqLmPzYdK7cXb"), other("QWERTYUIOPASDFGH");
    // Base64 can contain +, / and =, which mean something else in a form body, so the encrypted
    // text is escaped after encryption.
    auto enc = [&](const char* v) { return ward::Form::Escape(aes.EncryptBase64(v)); };
    auto fields = [&](const char* year, const char* group, const char* score, const char* total) {
        // Builds all fields but the action. Score and totalScore come last on purpose: the cases
        // below cut `good` from the end or at "&Score=" to swap just those.
        return "StudentID=" + enc("s9") + "&studentName=" + enc("Eve") + "&studentYear=" + enc(year) +
               "&studTutorialGroup=" + enc(group) + "&Score=" + enc(score) + "&totalScore=" + enc(total);
    };
    // The bad Base64 case cuts the last six characters off and appends three escaped equals signs,
    // which is more padding than Base64 allows.
    std::string good = fields("2.1", "T01", "50", "140");
    struct Case {
        const char* what;
        std::string page, body, type;
        // The 4xx cases concern the request itself: its escapes, its content type, its size and
        // its page. A form that can be read but holds bad fields is answered with 200 and a
        // rejection.
        long status;  // 200: a rejection in the reply
    } cases[] = {
        {"missing field", "save_record.aspx", "action=saveChallenge1A&StudentID=" + enc("s9"), "", 200},
        {"extra field", "save_record.aspx", "action=saveChallenge1A&" + good + "&more=" + enc("x"), "", 200},
        {"bad Base64", "save_record.aspx", "action=saveChallenge1A&" + good.substr(0, good.size() - 6) + "%3D%3D%3D", "", 200},
        {"wrong key", "save_record.aspx",
         "action=saveChallenge1A&" + good.substr(0, good.find("&Score=")) + "&Score=" +
             ward::Form::Escape(other.EncryptBase64("50")) + "&totalScore=" + enc("140"), "", 200},
        {"score above total", "save_record.aspx", "action=saveChallenge1A&" + fields("2.1", "T01", "150", "140"), "", 200},
        // The total is the scenario's fixed maximum (130 for 1B), never what the sender says.
        {"forged total", "save_record.aspx", "action=saveChallenge1B&" + fields("2.1", "T01", "999999", "999999"), "", 200},
        {"another scenario's total", "save_record.aspx", "action=saveChallenge1B&" + fields("2.1", "T01", "50", "140"), "", 200},
        {"year not offered", "save_record.aspx", "action=saveChallenge1A&" + fields("4.1", "T01", "50", "140"), "", 200},
        {"group T00", "save_record.aspx", "action=saveChallenge1A&" + fields("2.1", "T00", "50", "140"), "", 200},
        {"group T21", "save_record.aspx", "action=saveChallenge1A&" + fields("2.1", "T21", "50", "140"), "", 200},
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
    // This goes through the app's own save, so it also covers how the app reads the rejection.
    SaveOutcome o = Save(Record("s9", "Eve", 50));
    EXPECT_EQ(o.kind, SaveOutcome::Kind::Rejected);
    EXPECT_EQ(o.error, "Invalid XML attribute");
    // The key is put back before the top tens are read and the valid saves follow, as the app
    // needs the server's key for those.
    engine.Service<engine::Platform>().mutableSettings().fieldKey = "tHwOqLmPzYdK7cXb";
    EXPECT_TRUE(Top10(ward::Enums::Scene::NS1A).entries.empty());
    EXPECT_TRUE(Top10(ward::Enums::Scene::NS1B).entries.empty());
    // The edges the app does send are taken: 0 and the maximum, the first and last year and group.
    EXPECT_NE(Raw("save_record.aspx", "action=saveChallenge1B&" + fields("2.1", "T01", "0", "130"))->body().find("data=\"ok\""),
              std::string::npos);
    // With a total of 130 for 1B, a full score is accepted here, while the list above has 150 of
    // 140 refused.
    EXPECT_NE(Raw("save_record.aspx", "action=saveChallenge1B&" + fields("3.2", "T20", "130", "130"))->body().find("data=\"ok\""),
              std::string::npos);

    // A client that connects and sends nothing is dropped after the read time limit.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // A plain TCP connection that does not even begin the TLS handshake, so the limit has to hold
    // before the first byte.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // If the server kept the connection open, recv would give up after 5 s with -1 instead of
    // blocking the test.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char b;
    auto start = std::chrono::steady_clock::now();
    // A result of 0 is an orderly close by the other side; a timeout would be -1. With a limit of
    // 2 s the close is expected within 4.
    EXPECT_EQ(recv(fd, &b, 1, 0), 0);  // closed by the server
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    close(fd);
    EXPECT_TRUE(Save(Record("s9", "Eve", 50)).accepted());  // and it goes on serving
}

// Three ways for a request to fail without an answer. Each must come out as Failed rather than
// Rejected, since no server has judged the record.
TEST_F(Courseware, UnreachableUntrustedAndSilentServersFail) {
    // An untrusted certificate: the system roots do not know the test's CA. A connection that
    // was verified while the CA was trusted must not carry a request once it no longer is.
    EXPECT_TRUE(Save(Record("s1", "Ana", 1)).accepted());
    // Without a CA file only the system roots are left to check the certificate.
    engine.Service<engine::Platform>().mutableSettings().caFile.clear();
    SaveOutcome untrusted = Save(Record("s1", "Ana", 1));
    EXPECT_EQ(untrusted.kind, SaveOutcome::Kind::Failed);
    EXPECT_FALSE(untrusted.error.empty());

    // A closed port.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is bound but does not listen yet, so connections are refused, and holding it open
    // keeps the port from going to another program meanwhile.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    auto& s = engine.Service<engine::Platform>().mutableSettings();
    // The CA is restored so that the next failure comes from the closed port and not from the
    // certificate again.
    s.caFile = server->caFile().string();
    s.coursewareUrl = "https://localhost:" + std::to_string(port) + "/";
    EXPECT_EQ(Save(Record("s1", "Ana", 1)).kind, SaveOutcome::Kind::Failed);

    // A server that accepts and never answers: the request time limit ends it.
    ASSERT_EQ(listen(fd, 4), 0);
    // `s` refers to the live settings, so the new limit applies to the next request.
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
    // Both stores use the app directory that the engine was pointed at, so the submission finds
    // the attempts belonging to these records.
    ward::GameRecord store(dir / "app");
    ward::AttemptStore attempts(dir / "app");
    GameRecordInfo first = Record("s1", "Ana", 100), second = Record("s2", "Bo", 120), earlier = Record("s0", "Cy", 90);
    store.Add(earlier);  // from before attempts were kept: its record goes alone
    store.Add(first);
    store.Add(second);
    ward::AttemptLog played;
    played.QuizShown(1, 1, "full flow", true);
    played.QuizTry(2, 1, true);
    // Put takes the current record list as well, so the records are added to the store first.
    ASSERT_TRUE(attempts.Put(first, played, store.recordList()));
    // An empty log is still an attempt: it counts among the two found in the database at the end.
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
    // The restarted server's address and CA are handed to the app again.
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());
    // The save adds a second record for s1. The attempt sent after it must replace the first one
    // instead of becoming a third.
    ASSERT_TRUE(Save(first).accepted());  // a resend replaces its attempt
    auto resent = GameRecordNetwork::SendAttempt(engine, first, (dir / "app").string());
    ASSERT_TRUE(resent);
    ASSERT_TRUE(RunUntil(engine, [&] { return resent->IsDone(); }));
    EXPECT_EQ(GameRecordNetwork::ReadSaveReply(*resent).kind, SaveOutcome::Kind::Accepted);
    server->Signal(SIGTERM);
    ASSERT_EQ(server->Wait(10), 0);
    // The database is opened directly, and only after the server has exited.
    auto stored = courseware::OpenSqliteStore(dir / "server" / "courseware.db");
    auto kept = stored->Attempts();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].studentId, "s1");
    EXPECT_EQ(kept[0].type, "Challenge1A");
    // The attempt carries the date the record had on the device, not the time it arrived.
    EXPECT_EQ(kept[0].recordDateMs, first.date.time_since_epoch().count());
    // Each names its record: the batch's by the id its save reply gave, the resend (sent here
    // without an id, as an older app does) the newest of that student and score.
    std::map<std::string, std::vector<std::int64_t>> ids;  // by student, newest first
    // Per student the newest id comes first, so ids["s1"][0] is the resend and ids["s1"][1] the
    // record of the batch.
    for (auto& r : stored->FindRecords({}, 0, -1)) ids[r.studentId].push_back(r.id);
    ASSERT_EQ(ids["s1"].size(), 2u);
    // The batch sends oldest first, so s0, s1 and s2 get the ids 1, 2 and 3 and the resend gets 4.
    // The attempt of s1 now names 4, that of s2 names 3, and record 1 has none.
    EXPECT_EQ(kept[0].recordId, ids["s1"][0]);
    EXPECT_EQ(kept[1].recordId, ids["s2"][0]);
    EXPECT_EQ(stored->AttemptOf(ids["s2"][0])->studentId, "s2");
    EXPECT_FALSE(stored->AttemptOf(ids["s0"][0]));
    // Lets go of the database before the server is started on it again.
    stored.reset();
    auto body = nlohmann::json::parse(kept[0].body);
    EXPECT_EQ(body["reflection"], "Call sooner.");
    EXPECT_EQ(body["log"], played.ToJson());
    EXPECT_EQ(kept[1].studentId, "s2");
    ASSERT_TRUE(server->Start(&out)) << out;  // for the fixture's own stop
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());

    // The 404 of an older server is logged and nothing else happens.
    auto old = Raw("no_attempt_page.aspx", "action=saveAttempt1A");
    ASSERT_EQ(old->status(), 404);
    // Cleared so that the two checks below see only what LogAttemptReply writes.
    log.Clear();
    GameRecordNetwork::LogAttemptReply(*old, first);
    EXPECT_TRUE(log.Contains("has no save_attempt.aspx page (an older one)"));
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Warn));
}

// The save reply names the record; an attempt that names it must be that student's record of
// that score, and one that breaks the log's form is refused with what is wrong. Nothing refused
// is stored.
TEST_F(Courseware, AnAttemptNamesItsRecordAndAMalformedOneIsRefusedWithWhy) {
    ward::GameRecord store(dir / "app");
    GameRecordInfo ana = Record("s1", "Ana", 100), bo = Record("s2", "Bo", 120);
    store.Add(ana);
    store.Add(bo);
    // The declarators are evaluated from left to right, so Ana is saved first and Bo's id is the
    // next one.
    SaveOutcome anaSaved = Save(ana), boSaved = Save(bo);
    ASSERT_TRUE(anaSaved.accepted());
    EXPECT_GT(anaSaved.recordId, 0);
    EXPECT_EQ(boSaved.recordId, anaSaved.recordId + 1);

    ward::AESEncryption aes("tHwOqLmPzYdK7cXb");
    // The total and the date are fixed; a case varies only the student, the score and the JSON
    // body. The fields are encrypted here because these requests do not pass through the app's
    // code.
    auto form = [&](const std::string& student, const std::string& score, const std::string& body) {
        auto enc = [&](const std::string& v) { return ward::Form::Escape(aes.EncryptBase64(v)); };
        return "action=saveAttempt1A&StudentID=" + enc(student) + "&Score=" + enc(score) + "&totalScore=" + enc("140") +
               "&recordDate=" + enc("1700000000000") + "&attempt=" + enc(body);
    };
    // A valid entry. In the case without "correct" it stands first, so the faulty one is reported
    // as entry 1: entries count from 0.
    std::string ok = R"({"time": 1, "kind": "try", "id": 1, "try": 1, "correct": true})";
    std::string anaId = std::to_string(anaSaved.recordId), boId = std::to_string(boSaved.recordId);
    struct Case {
        const char* what;
        // `reason` tells the two kinds of refusal apart: "attempt" for a body that breaks the
        // format, "record" for a well-formed one whose recordId does not fit. Bo's id sent by s1,
        // Ana's id with 90 instead of 100 points, and the unknown 99999 are the three of the
        // second kind.
        std::string student, score, body, reason, detail;
    } cases[] = {
        {"not JSON", "s1", "100", "{\"log\": [", "attempt", "not JSON"},
        {"no log", "s1", "100", R"({"reflection": "x"})", "attempt", "\"log\""},
        {"log not a list", "s1", "100", R"({"log": {}})", "attempt", "not a list"},
        {"try without its number", "s1", "100", R"({"log": [{"time": 1, "kind": "try", "id": 1, "correct": true}]})",
         "attempt", "entry 0: a try needs its number"},
        {"try naming two items", "s1", "100",
         R"({"log": [{"time": 1, "kind": "try", "id": 1, "exercise": "bed", "try": 1, "correct": true}]})", "attempt",
         "one of them"},
        {"try without correct", "s1", "100", R"({"log": [)" + ok + R"(, {"time": 2, "kind": "try", "exercise": "bed", "try": 1}]})",
         "attempt", "entry 1: a try needs \"correct\""},
        {"unknown kind", "s1", "100", R"({"log": [{"time": 1, "kind": "dance"}]})", "attempt", "unknown kind"},
        {"reflection not a text", "s1", "100", R"({"log": [], "reflection": 3})", "attempt", "reflection"},
        {"record id not a number", "s1", "100", R"({"log": [], "recordId": ")" + anaId + R"("})", "attempt", "recordId"},
        {"another student's record", "s1", "100", R"({"log": [], "recordId": )" + boId + "}", "record", boId},
        {"another score", "s1", "90", R"({"log": [], "recordId": )" + anaId + "}", "record", anaId},
        {"no such record", "s1", "100", R"({"log": [], "recordId": 99999})", "record", "99999"},
    };
    for (const Case& c : cases) {
        auto r = Raw("save_attempt.aspx", form(c.student, c.score, c.body));
        // A refusal is still a 200 reply; the verdict is in the XML.
        ASSERT_EQ(r->status(), 200) << c.what;
        auto reply = ward::CommonFunction::StringDataToXml(r->body());
        ASSERT_TRUE(reply) << c.what;
        pugi::xml_node result = reply.document->child("root").child("result");
        EXPECT_STREQ(result.attribute("data").value(), "rejected") << c.what;
        EXPECT_EQ(result.attribute("reason").value(), c.reason) << c.what;
        // Only a part of the detail is compared, enough to show that it points at the right entry,
        // field or id.
        EXPECT_NE(std::string(result.attribute("detail").value()).find(c.detail), std::string::npos)
            << c.what << ": " << result.attribute("detail").value();
    }
    // The app logs the server's reason; its attempt stays on the device.
    log.Clear();
    GameRecordNetwork::LogAttemptReply(*Raw("save_attempt.aspx", form("s1", "100", R"({"log": 1})")), ana);
    EXPECT_TRUE(log.Contains("was not stored: attempt: \"log\" is not a list"));

    // The same student, score and id as Ana's record, with one valid try: the counterpart that
    // shows the refusals above were not due to the form itself.
    auto good = Raw("save_attempt.aspx", form("s1", "100", R"({"log": [)" + ok + R"(], "recordId": )" + anaId + "}"));
    EXPECT_EQ(GameRecordNetwork::ReadSaveReply(*good).kind, SaveOutcome::Kind::Accepted);
    server->Signal(SIGTERM);
    ASSERT_EQ(server->Wait(10), 0);
    auto kept = courseware::OpenSqliteStore(dir / "server" / "courseware.db")->Attempts();
    // One attempt in the database means that none of the refused ones was stored.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].recordId, anaSaved.recordId);
    // The only try, item 1 right at try 1, is kept as 10 points.
    EXPECT_EQ(kept[0].itemPoints, R"({"1":10})");  // for the item analysis
    std::string out;
    ASSERT_TRUE(server->Start(&out)) << out;  // for the fixture's own stop
}

// The store lists the newest record first, while the batch works from the oldest. It passes over
// records already submitted and ends at the first one refused.
TEST_F(Courseware, BatchSubmissionStopsAtTheFirstRejectionAndMarksByIdentity) {
    ward::GameRecord store(dir / "app");
    store.Add(Record("s1", "Ana", 100));                           // oldest
    // 150 points where NS1A allows 140. The app's store takes the record; it is the server that
    // refuses it.
    store.Add(Record("s2", "Bo", 150));                            // above the total: rejected
    store.Add(Record("s3", "Cy", 120));
    GameRecordInfo done = Record("s4", "Di", 1);
    done.submitted = true;
    store.Add(done);

    ward::RecordSubmission batch;
    std::vector<std::string> sent;
    std::optional<ward::RecordSubmission::Result> result;
    // Called for each record that got an outcome, the refused one included, so `sent` shows both
    // the order and where the batch ended.
    auto each = [&](const GameRecordInfo& r, const SaveOutcome&) { sent.push_back(r.studentId); };
    ASSERT_TRUE(batch.Start(engine, nullptr, store, each, [&](auto& r) { result = r; }));
    EXPECT_FALSE(batch.Start(engine, nullptr, store, each, nullptr));  // a second tap is ignored
    // At the start s1 has index 3 in s4, s3, s2, s1; after this it has index 4. Marking by the old
    // index would set the mark on s2.
    store.Add(Record("s5", "Ed", 5));  // a newer record shifts every index meanwhile
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_FALSE(batch.running());

    // s3 is missing because the refusal of s2 ended the batch, s4 because it was already marked.
    EXPECT_EQ(sent, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_FALSE(result->allAccepted);
    EXPECT_EQ(result->error, "Invalid XML attribute");
    std::vector<bool> marks;
    // Read from disk again, so the marks are shown to have been saved and not just set in memory.
    ward::GameRecord reread(dir / "app");
    for (auto& r : reread.recordList()) marks.push_back(r.submitted);
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, true}));  // s5 s4 s3 s2 s1
}

// Speaks TLS directly instead of through the app's HTTP client, which gives control over protocol
// versions, pipelined requests and the pace of the bytes.
TEST_F(Courseware, SpeaksOnlyTls12And13AndKeepsConnectionsWithinTheirLimits) {
    int port = server->port();
    std::string ca = server->caFile().string();
    EXPECT_FALSE(TlsConnection(port, ca, TLS1_VERSION, TLS1_1_VERSION).connected());
    EXPECT_EQ(TlsConnection(port, ca, TLS1_2_VERSION, TLS1_2_VERSION).version(), TLS1_2_VERSION);

    // The health page, a HEAD (a length, no body) and the next request on the same connection.
    TlsConnection c(port, ca, TLS1_3_VERSION, TLS1_3_VERSION);
    ASSERT_TRUE(c.connected());
    // One entry for each expected reply. The HEAD reply announces a length without sending a body,
    // so a reader that trusted the length would take the next reply for that body.
    c.skipBody = {true, false};
    // Both requests go out in one write, so the server has to keep the second while it answers the
    // first.
    ASSERT_TRUE(c.Send("HEAD /healthz HTTP/1.1\r\nHost: localhost\r\n\r\nGET /healthz HTTP/1.1\r\nHost: localhost\r\n\r\n"));
    std::string replies = c.Read(2);
    // The search starts at 1 to skip the status line of the first reply, which is at 0.
    auto second = replies.find("HTTP/1.1", 1);
    ASSERT_NE(second, std::string::npos) << replies;
    EXPECT_EQ(replies.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << replies;
    // If the first brace in the whole text is also the first one after the second status line,
    // there is none in the first reply.
    EXPECT_EQ(replies.find("{", 0), replies.find("{", second)) << "a HEAD reply carried a body";
    EXPECT_NE(replies.find("{\"status\":\"ok\",\"store\":\"sqlite\"}", second), std::string::npos) << replies;

    // A client that trickles its request is cut off at the read time limit (2 s here), whole
    // request counted, not per byte.
    signal(SIGPIPE, SIG_IGN);  // a write after the server hung up must fail, not end the test
    TlsConnection slow(port, ca, TLS1_2_VERSION, TLS1_3_VERSION);
    ASSERT_TRUE(slow.connected());
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(slow.Send("GET /healthz HTTP/1.1\r\nX-Slow: "));
    // One byte every 100 ms for at most 4 s. A limit that started anew with each byte would not
    // run out in this loop, while one on the whole request ends it after about 2 s, when the
    // closed connection becomes readable.
    for (int i = 0; i < 40 && !slow.WaitReadable(100); ++i) slow.Send("x");
    // The connection ends without any reply.
    EXPECT_EQ(slow.Read(1), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(Save(Record("s1", "Ana", 5)).accepted());  // and it goes on serving
}

// Gives the value of one line of the metrics text, or an empty string if the line is missing. For
// `line` = "x_total" and the text "x_total 3" it skips 7 characters and the space and returns "3".
// The space in the search keeps a name from matching a longer one that begins the same way.
std::string Field(const std::string& reply, const std::string& line) {
    auto at = reply.find(line + " ");
    return at == std::string::npos ? "" : reply.substr(at + line.size() + 1, reply.find('\n', at) - at - line.size() - 1);
}

TEST_F(Courseware, AccountsAreManagedFromTheCommandLineAndTakeEffectAtOnce) {
    std::string db = " --data-dir '" + server->dataDir().string() + "'";
    // Runs one command on the server's data directory and returns its exit status and output.
    // `input` is for the commands that read a password.
    auto run = [&](const std::string& args, const std::string& input = "") {
        std::string out;
        int rc = ServerProcess::Command(args + db, input, &out);
        return std::pair{rc, out};
    };
    // The sample mixes what a spreadsheet export may contain: a byte order mark, a header row,
    // CRLF line ends, a quoted comma, missing passwords and a role. The mark is a string literal
    // of its own because the E that follows is a hex digit and would be read as part of \xBF.
    dir.Write("class.csv",
              "\xEF\xBB\xBF" "E-mail,Family name,Password\r\n"
              "Ana@Example.edu,Lim,ana pass\r\n"
              "bo@example.edu,\"O'Neil, Jr\",\r\n"
              "cy@example.edu,Tan,,Instructor\r\n");
    // The first row is valid. It must not be imported either when the second one is refused.
    dir.Write("bad.csv", "dee@example.edu,Dee,pw\nnot an address,Eve,pw\n");
    auto passwords = dir / "passwords.csv";

    // Refused whole: rows without a password and nowhere to put the generated ones; a bad row.
    EXPECT_NE(run("users import '" + (dir / "class.csv").string() + "'").first, 0);
    EXPECT_NE(run("users import '" + (dir / "bad.csv").string() + "'").first, 0);
    // Only the header line is left, so neither refused import added anybody.
    EXPECT_EQ(run("users list").second, "email\tfamily_name\tstate\trole\n");

    ASSERT_EQ(run("users import '" + (dir / "class.csv").string() + "' --passwords '" + passwords.string() + "'").first, 0);
    // Only the owner may read and write the file, as it holds passwords in plain text.
    EXPECT_EQ(std::filesystem::status(passwords).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string generated = dir.Read("passwords.csv");
    // Takes the 16 characters after the address and its comma, the length of a generated password.
    auto password = [&](const std::string& email) {
        auto at = generated.find(email + ",");
        return at == std::string::npos ? "" : generated.substr(at + email.size() + 1, 16);
    };
    EXPECT_EQ(generated.find("ana@"), std::string::npos);  // it had its own
    EXPECT_TRUE(Login("bo@example.edu", password("bo@example.edu")).succeeded) << generated;
    EXPECT_TRUE(Login("cy@example.edu", password("cy@example.edu")).succeeded);
    EXPECT_TRUE(Login("ana@example.edu", "ana pass").succeeded);
    // The passwords file is never overwritten.
    EXPECT_NE(run("users import '" + (dir / "class.csv").string() + "' --passwords '" + passwords.string() + "'").first, 0);
    // The addresses are listed in lower case however the file wrote them, and a row without a role
    // became a student.
    EXPECT_EQ(run("users list").second,
              "email\tfamily_name\tstate\trole\n"
              "ana@example.edu\tLim\tenabled\tstudent\n"
              "bo@example.edu\tO'Neil, Jr\tenabled\tstudent\n"
              "cy@example.edu\tTan\tenabled\tinstructor\n");

    // Each change reaches the running server at its next sign-in.
    ASSERT_EQ(run("users disable ANA@example.edu").first, 0);
    auto disabled = Login("ana@example.edu", "ana pass");
    EXPECT_FALSE(disabled.succeeded);
    EXPECT_FALSE(disabled.errorMessage.empty());
    EXPECT_NE(run("users list").second.find("ana@example.edu\tLim\tdisabled"), std::string::npos);
    ASSERT_EQ(run("users enable ana@example.edu").first, 0);
    EXPECT_TRUE(Login("ana@example.edu", "ana pass").succeeded);

    // Afterwards the old password must fail and the new one work, both on the server that has been
    // running all along.
    ASSERT_EQ(run("users passwd ana@example.edu", "new pass\n").first, 0);
    EXPECT_FALSE(Login("ana@example.edu", "ana pass").succeeded);
    EXPECT_TRUE(Login("ana@example.edu", "new pass").succeeded);

    ASSERT_EQ(run("users remove cy@example.edu").first, 0);
    EXPECT_FALSE(Login("cy@example.edu", password("cy@example.edu")).succeeded);
    // The account is gone, so each of these commands has nothing to act on and must say so with
    // status 1 instead of succeeding silently.
    for (const char* cmd : {"users remove cy@example.edu", "users disable cy@example.edu", "users enable cy@example.edu"})
        EXPECT_EQ(run(cmd).first, 1) << cmd;
    EXPECT_EQ(run("users passwd cy@example.edu", "x\n").first, 1);
}

// Export and removal are separate processes working on the database of the running server. The
// three saves get the ids 1, 2 and 3, which the expected line and the removal rely on.
TEST_F(Courseware, ResultsAreExportedAndARemovedOneLeavesTheTopTen) {
    ASSERT_TRUE(Save(Record("s1", "Ana", 100)).accepted());
    ASSERT_TRUE(Save(Record("s2", "Forged, \"Bo\"", 140)).accepted());
    // The comma and the quotes in this name are there to test the CSV quoting.
    ASSERT_TRUE(Save(Record("s3", "Cy", 150, "NS2A")).accepted());
    std::string db = " --data-dir '" + server->dataDir().string() + "'";
    std::string csv, json, none, one;
    ASSERT_EQ(ServerProcess::Command("results export" + db, "", &csv), 0);
    std::vector<std::string> lines;
    // Cuts the text after each line end. A last line without one would be dropped and the count
    // below would not match.
    for (std::size_t at = 0, nl; (nl = csv.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(csv.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 4u) << csv;
    EXPECT_EQ(lines[0], "id,scenario,student_id,student_name,year,group,score,total,saved");
    // The time of saving is different at each run, so the last column is cut off here and only its
    // length, 20 characters, is checked next. The name is quoted as a whole and each quote inside
    // it doubled.
    EXPECT_EQ(lines[2].substr(0, lines[2].rfind(',')), "2,NS1A,s2,\"Forged, \"\"Bo\"\"\",2.2,T07,140,140");
    EXPECT_EQ(lines[2].size() - lines[2].rfind(',') - 1, std::string("2026-12-24T00:00:00Z").size());

    // The filters apply together, so of the three records only the NS2A one may remain.
    ASSERT_EQ(ServerProcess::Command("results export --format json --scenario NS2A --since 2000-01-01" + db, "", &json), 0);
    auto list = nlohmann::json::parse(json);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["studentName"], "Cy");
    EXPECT_EQ(list[0]["score"], 150);
    EXPECT_EQ(list[0]["total"], 160);
    ASSERT_EQ(ServerProcess::Command("results export --since 2999-01-01" + db, "", &none), 0);
    // No match is not an error: the status is 0 and the header stands alone.
    EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 1);
    // The first date has the right form but is not a day of the calendar; it has to be refused
    // too.
    for (const char* bad : {"--since 2026-02-30", "--since yesterday", "--scenario NS9Z", "--format xml"})
        EXPECT_NE(ServerProcess::Command("results export " + std::string(bad) + db), 0) << bad;

    // The forged record goes, from the store and, within the poll interval, from the running
    // server's top ten; Ana moves up.
    ASSERT_EQ(ServerProcess::Command("results remove 2" + db), 0);
    // The same id a second time: the record is gone, which the command reports with status 1.
    EXPECT_EQ(ServerProcess::Command("results remove 2" + db), 1);
    std::vector<ward::Top10Entry> top;
    // The removal happens in another process, so the server learns of it only at its next poll.
    // The loop allows at least 5 s and ends as soon as one entry is left.
    for (int i = 0; i < 50; ++i) {
        top = Top10(ward::Enums::Scene::NS1A).entries;
        if (top.size() == 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].studentName, "Ana");
    ASSERT_EQ(ServerProcess::Command("results export --scenario NS1A" + db, "", &one), 0);
    EXPECT_EQ(one.find("Forged"), std::string::npos);
    // Saves go on being ranked after the rebuild.
    ASSERT_TRUE(Save(Record("s4", "Di", 120)).accepted());
    // Di's 120 beats Ana's 100, so the first place shows that the new save was ranked.
    EXPECT_EQ(Top10(ward::Enums::Scene::NS1A).entries.at(0).studentName, "Di");
}

// Each number follows from the six requests made here; the fixture's server is new, so its
// counters start at zero.
TEST_F(Courseware, MetricsCountRequestsSavesCommitsAndSignIns) {
    ASSERT_TRUE(Save(Record("s1", "Ana", 100)).accepted());
    ASSERT_TRUE(Save(Record("s2", "Bo", 110)).accepted());
    EXPECT_EQ(Save(Record("s3", "Cy", 150)).kind, SaveOutcome::Kind::Rejected);  // above the total
    Top10(ward::Enums::Scene::NS1A);
    Login("nobody@example.edu", "guess");
    // An unknown page is counted under "other", not under the name that was asked for.
    Raw("default.aspx", "");
    TlsConnection c(server->port(), server->caFile().string());
    std::string reply = c.Request("GET", "/metrics");
    ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
    // Three requests with status 200 although one save was refused, because the refusal is in the
    // reply. The saves counter below splits them into 2 stored and 1 rejected.
    EXPECT_EQ(Field(reply, "wardsim_courseware_requests_total{page=\"/save_record.aspx\",status=\"200\"}"), "3");
    EXPECT_EQ(Field(reply, "wardsim_courseware_requests_total{page=\"/get_top10.aspx\",status=\"200\"}"), "1");
    EXPECT_EQ(Field(reply, "wardsim_courseware_requests_total{page=\"other\",status=\"404\"}"), "1");
    EXPECT_EQ(Field(reply, "wardsim_courseware_saves_total{result=\"stored\"}"), "2");
    EXPECT_EQ(Field(reply, "wardsim_courseware_saves_total{result=\"rejected\"}"), "1");
    EXPECT_EQ(Field(reply, "wardsim_courseware_saves_total{result=\"failed\"}"), "0");
    // Save waits for its reply, so the two accepted records cannot share a commit: two batches of
    // one record each.
    EXPECT_EQ(Field(reply, "wardsim_courseware_commit_batch_records_count"), "2");
    // The +Inf bucket of a Prometheus histogram holds all observations, so it has to equal the
    // count above.
    EXPECT_EQ(Field(reply, "wardsim_courseware_commit_batch_records_bucket{le=\"+Inf\"}"), "2");
    EXPECT_EQ(Field(reply, "wardsim_courseware_commit_seconds_count"), "2");
    EXPECT_EQ(Field(reply, "wardsim_courseware_signins_total{result=\"wrong\"}"), "1");
    EXPECT_EQ(Field(reply, "wardsim_courseware_signins_total{result=\"ok\"}"), "0");
}

// A write the database refuses (another process holds its write lock past the busy timeout) is
// answered as a failure, never "ok": the app keeps the record to send again, and the top ten
// does not show it. Once the lock is gone the same record goes through.
TEST_F(Courseware, AWriteTheDatabaseRefusesIsNeverAnsweredOk) {
    // Replaces the fixture's server with one that gives up on a locked database after 300 ms, so
    // the refusal comes soon, well before the app would stop waiting.
    server.emplace(dir / "locked", std::vector<std::string>{"--db-busy-timeout", "300"});
    std::string out;
    ASSERT_TRUE(server->Start(&out)) << out;
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());
    ASSERT_TRUE(Save(Record("s1", "Ana", 100)).accepted());
    auto before = Top10(ward::Enums::Scene::NS1A);
    ASSERT_EQ(before.entries.size(), 1u);

    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open((server->dataDir() / "courseware.db").c_str(), &lock), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, without any write, and this connection holds it
    // until the rollback below.
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    ward::GameRecord store(dir / "app");
    store.Add(Record("s2", "Bo", 130));
    ward::RecordSubmission batch;
    std::optional<ward::RecordSubmission::Result> result;
    std::optional<SaveOutcome> outcome;
    ASSERT_TRUE(batch.Start(engine, nullptr, store, [&](auto&, const SaveOutcome& o) { outcome = o; },
                            [&](auto& r) { result = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_FALSE(result->allAccepted);
    ASSERT_TRUE(outcome.has_value());
    // Failed and not Rejected: the record itself was not judged, so it stays due for sending.
    EXPECT_EQ(outcome->kind, SaveOutcome::Kind::Failed);
    // Read from disk again, to show that no mark was saved for the record.
    EXPECT_FALSE(ward::GameRecord(dir / "app").recordList().at(0).submitted);
    // The body is built by the app's own code, so the 503 comes from the lock and not from a
    // malformed form.
    auto raw = Raw("save_record.aspx", ward::CommonFunction::FormEncryptGet(
                                           "saveChallenge1A", GameRecordNetwork::SaveFields(Record("s3", "Cy", 140)),
                                           "tHwOqLmPzYdK7cXb").Encode());
    EXPECT_EQ(raw->status(), 503);
    EXPECT_EQ(raw->body().find("data=\"ok\""), std::string::npos);
    auto during = Top10(ward::Enums::Scene::NS1A);
    // Neither Bo's 130 nor Cy's 140 may appear, though both would stand above Ana.
    ASSERT_EQ(during.entries.size(), 1u);
    EXPECT_EQ(during.entries[0].studentName, "Ana");

    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
    // Left set, the old result would end the next RunUntil at once, before the second batch had
    // finished.
    result.reset();
    ASSERT_TRUE(batch.Start(engine, nullptr, store, [](auto&, auto&) {}, [&](auto& r) { result = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->allAccepted) << result->error;
    EXPECT_TRUE(ward::GameRecord(dir / "app").recordList().at(0).submitted);
    // Bo leads with 130. Cy's 140 would stand above him had the refused request been stored after
    // all.
    EXPECT_EQ(Top10(ward::Enums::Scene::NS1A).entries.at(0).studentName, "Bo");
    EXPECT_NE(server->Output().find("\"save_failed\""), std::string::npos);
}

}  // namespace
