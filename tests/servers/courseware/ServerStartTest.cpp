// How the server starts and what it does with its files: the field key it refuses, the
// database of an older release it migrates, the dev certificates of servers started together,
// and a renewed certificate read on SIGHUP.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <optional>
#include <thread>

#include "servers/courseware/Store.h"

#include "ServerProcess.h"
#include "TlsConnection.h"
#include "servers/courseware/DevCertificates.h"

namespace {

using wardtest::ChildProcess;
using wardtest::ServerProcess;
using wardtest::TlsConnection;

bool Listening(const std::string& out) { return out.find("\"listening\"") != std::string::npos; }

TEST(CoursewareStart, TheBuiltInFieldKeyOnlyWithDevOrAnExplicitFlag) {
    wardtest::TempDir dir;
    auto certs = courseware::DevCertificates::Ensure(dir.path());
    std::vector<std::string> base = {COURSEWARE_BINARY, "--listen", "127.0.0.1:0", "--threads", "1", "--data-dir",
                                     dir.path().string(), "--cert", certs.certFile.string(), "--key",
                                     certs.keyFile.string()};
    {
        ChildProcess p(dir / "refused.log");
        EXPECT_FALSE(p.Start(base, Listening));
        std::string out = p.Output();
        EXPECT_NE(out.find("built-in default"), std::string::npos) << out;
        EXPECT_NE(out.find("WARDSIM_FIELD_KEY"), std::string::npos) << out;
        EXPECT_NE(out.find("--allow-default-field-key"), std::string::npos) << out;
    }
    {
        auto args = base;
        args.push_back("--allow-default-field-key");
        ChildProcess p(dir / "allowed.log");
        EXPECT_TRUE(p.Start(args, Listening)) << p.Output();
        EXPECT_NE(p.Output().find("\"warning\""), std::string::npos);
    }
    {
        dir.Write("courseware.json", "{\"fieldKey\": \"Zq8LmPw3RtY6uIo1\"}");
        ChildProcess p(dir / "own.log");
        EXPECT_TRUE(p.Start(base, Listening)) << p.Output();
    }
}

// A database of the first release (no schema version, accounts without the disabled column)
// keeps its records and gains what this one needs.
TEST(CoursewareStart, AnOlderDatabaseIsMigratedForward) {
    wardtest::TempDir dir;
    std::filesystem::create_directories(dir / "server");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "server" / "courseware.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, R"(
CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE accounts (email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE versions (platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update INTEGER NOT NULL, store_url TEXT NOT NULL);
INSERT INTO records VALUES (1, 'Challenge1A', 's1', 'Ana', '2.1', 'T01', 120, 140, 1700000000000);
INSERT INTO accounts VALUES ('ana@example.edu', 'Lim', 'x');
)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ServerProcess server(dir / "server");
    std::string out;
    ASSERT_TRUE(server.Start(&out)) << out;
    std::string data = " --data-dir '" + (dir / "server").string() + "'", list, csv;
    EXPECT_EQ(ServerProcess::Command("users disable ana@example.edu" + data), 0);
    EXPECT_EQ(ServerProcess::Command("users list" + data, "", &list), 0);
    EXPECT_NE(list.find("ana@example.edu\tLim\tdisabled"), std::string::npos) << list;
    EXPECT_EQ(ServerProcess::Command("results export" + data, "", &csv), 0);
    EXPECT_NE(csv.find("1,NS1A,s1,Ana,2.1,T01,120,140,2023-11-14T22:13:20Z"), std::string::npos) << csv;

    ASSERT_EQ(sqlite3_open((dir / "server" / "courseware.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    int version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // A database newer than the server is refused, not guessed at.
    sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(version, courseware::Store::SchemaVersion);
    std::string newer;
    EXPECT_EQ(ServerProcess::Command("users list" + data, "", &newer), 1);
}

// A database of the previous release (schema 4) keeps its attempts, and each gains its record:
// the newest of its scenario, student and score saved before the attempt came (a student who
// scores the same twice gets each attempt on its own play); an attempt no record matches stays,
// unlinked.
TEST(CoursewareStart, Version4AttemptsAreLinkedToTheirRecords) {
    wardtest::TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "courseware.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, R"(
CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE accounts (email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL,
  disabled INTEGER NOT NULL DEFAULT 0, role TEXT NOT NULL DEFAULT 'student');
CREATE TABLE versions (platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update INTEGER NOT NULL, store_url TEXT NOT NULL);
CREATE TABLE removals (seq INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL, removed_ms INTEGER NOT NULL);
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES (4);
CREATE TABLE attempts (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, student_id TEXT NOT NULL,
  record_date_ms INTEGER NOT NULL, score INTEGER NOT NULL, total_score INTEGER NOT NULL, body TEXT NOT NULL,
  created_ms INTEGER NOT NULL, UNIQUE (type, student_id, record_date_ms));
CREATE TABLE web_sessions (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, csrf TEXT NOT NULL, last_seen_ms INTEGER NOT NULL);
CREATE INDEX records_by_time ON records (created_ms DESC, id DESC);
INSERT INTO records VALUES (1, 'Challenge1A', 's1', 'Ana', '2.1', 'T01', 100, 140, 1000);
INSERT INTO records VALUES (2, 'Challenge1A', 's2', 'Bo', '2.1', 'T01', 120, 140, 2000);
INSERT INTO records VALUES (3, 'Challenge1A', 's1', 'Ana', '2.1', 'T01', 100, 140, 5000);
INSERT INTO records VALUES (4, 'Challenge2B', 's1', 'Ana', '2.1', 'T01', 100, 200, 5500);
INSERT INTO attempts VALUES (1, 'Challenge1A', 's1', 900, 100, 140, '{"log": [], "reflection": "first"}', 1001);
INSERT INTO attempts VALUES (2, 'Challenge1A', 's2', 1900, 120, 140, '{"log": []}', 2002);
INSERT INTO attempts VALUES (3, 'Challenge1A', 's1', 4900, 100, 140, '{"log": [], "reflection": "second"}', 5003);
INSERT INTO attempts VALUES (4, 'Challenge1A', 's3', 6000, 90, 140, '{"log": []}', 6001);
)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto store = courseware::OpenSqliteStore(dir / "courseware.db");
    auto attempts = store->Attempts();
    ASSERT_EQ(attempts.size(), 4u);
    std::vector<std::int64_t> linked;
    for (auto& a : attempts) linked.push_back(a.recordId);
    EXPECT_EQ(linked, (std::vector<std::int64_t>{1, 2, 3, 0}));
    EXPECT_EQ(attempts[0].body, R"({"log": [], "reflection": "first"})");
    EXPECT_EQ(store->AttemptOf(3)->recordDateMs, 4900);
    EXPECT_FALSE(store->AttemptOf(4));
    courseware::RecordFilter f;
    f.type = "Challenge1A";
    f.fromMs = 1500;
    EXPECT_EQ(store->ItemPointsOf(f).size(), 2u);  // records 2 and 3
    // And the link an attempt without the id gets now is the same rule.
    courseware::StoredAttempt late{"Challenge1A", "s1", 100, 140, 7000, "{\"log\": []}", 7001};
    EXPECT_EQ(store->MatchRecord(late, 4999), 1);
    EXPECT_EQ(store->MatchRecord(late, 7001), 3);
}

// Servers started at the same moment on one data directory: one makes the dev CA and the
// certificate, and every one serves a certificate that the CA file left behind verifies. They
// are forked back to back before any is waited for, so they start within moments of each other.
TEST(CoursewareStart, DevServersStartedTogetherShareOneCertificateAuthority) {
    wardtest::TempDir dir;
    std::filesystem::create_directories(dir / "shared");
    constexpr int kServers = 4;
    struct Children {
        std::vector<pid_t> pids;
        ~Children() {
            for (pid_t p : pids) kill(p, SIGKILL), waitpid(p, nullptr, 0);
        }
    } children;
    std::vector<std::string> logs;
    std::vector<std::string> args = {COURSEWARE_BINARY, "--dev", "--listen", "127.0.0.1:0", "--threads", "1",
                                     "--data-dir", (dir / "shared").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (int i = 0; i < kServers; ++i) logs.push_back((dir / ("server" + std::to_string(i) + ".log")).string());
    for (int i = 0; i < kServers; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            int fd = open(logs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        children.pids.push_back(pid);
    }
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string mark = "\"listening\",\"address\":\"127.0.0.1:";
    for (int i = 0; i < kServers; ++i) {
        std::string out;
        for (int t = 0; t < 400 && (out = read(logs[i])).find(mark) == std::string::npos &&
                        out.find("\"error\"") == std::string::npos;
             ++t)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto at = out.find(mark);
        ASSERT_NE(at, std::string::npos) << "server " << i << ": " << out;
        TlsConnection c(std::stoi(out.substr(at + mark.size())), (dir / "shared" / "dev-ca.pem").string());
        EXPECT_TRUE(c.connected()) << "server " << i << " serves a certificate the CA file does not verify";
    }
}

TEST(CoursewareStart, SighupReadsARenewedCertificateAndKeepsOpenConnections) {
    wardtest::TempDir dir;
    auto first = courseware::DevCertificates::Ensure(dir / "first");
    auto renewed = courseware::DevCertificates::Ensure(dir / "renewed");  // another CA: tells them apart
    std::filesystem::create_directories(dir / "live");
    auto cert = dir / "live" / "fullchain.pem", key = dir / "live" / "privkey.pem";
    std::filesystem::copy_file(first.certFile, cert);
    std::filesystem::copy_file(first.keyFile, key);
    ServerProcess server(dir / "server", {"--cert", cert.string(), "--key", key.string()});
    std::string out;
    ASSERT_TRUE(server.Start(&out)) << out;

    TlsConnection open(server.port(), first.caFile.string());
    ASSERT_TRUE(open.connected());
    ASSERT_EQ(open.Request("GET", "/healthz").rfind("HTTP/1.1 200", 0), 0u);

    // A key that does not match its certificate is refused, and the old pair stays in use.
    std::filesystem::copy_file(renewed.keyFile, key, std::filesystem::copy_options::overwrite_existing);
    server.Signal(SIGHUP);
    auto waitFor = [&](const char* event) {
        for (int i = 0; i < 100 && server.Output().find(event) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return server.Output().find(event) != std::string::npos;
    };
    ASSERT_TRUE(waitFor("\"reload_failed\"")) << server.Output();
    EXPECT_TRUE(TlsConnection(server.port(), first.caFile.string()).connected());

    std::filesystem::copy_file(renewed.certFile, cert, std::filesystem::copy_options::overwrite_existing);
    server.Signal(SIGHUP);
    ASSERT_TRUE(waitFor("\"reloaded\"")) << server.Output();
    EXPECT_TRUE(TlsConnection(server.port(), renewed.caFile.string()).connected());
    EXPECT_FALSE(TlsConnection(server.port(), first.caFile.string()).connected());
    // The connection made before the renewal goes on.
    EXPECT_EQ(open.Request("GET", "/healthz").rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(server.Wait(0), -1);  // still running
}

}  // namespace
