// The shared-database store against a real PostgreSQL server: WARDSIM_TEST_POSTGRES_URL names
// it (.ci/run starts one). Without it, or when it does not answer, the tests skip and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "ServerProcess.h"
#include "game/records/GameRecord.h"
#include "servers/courseware/Store.h"
#include "game/records/GameRecordNetwork.h"
#include "game/records/RecordSubmission.h"
#include "support/EngineFixture.h"

#ifdef WARDSIM_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

namespace {

using wardtest::RunUntil;
using wardtest::ServerProcess;

// Returns the server's URL, or an empty string with the reason in why, which the tests pass to
// GTEST_SKIP. A successful call also empties the database, so each test calls it once, before it
// starts a server or opens a store. Tests sharing one URL must not run at the same time, since a
// second call would drop the first test's tables.
std::string PostgresUrl(std::string& why) {
    const char* url = std::getenv("WARDSIM_TEST_POSTGRES_URL");
    if (!url || !*url) {
        why = "WARDSIM_TEST_POSTGRES_URL is not set (.ci/run sets it after starting PostgreSQL)";
        return {};
    }
#ifdef WARDSIM_HAVE_LIBPQ
    // PQping only asks whether a server accepts connections and needs no valid login, so a wrong
    // password in the URL passes here and shows up later as a failing test, not as a skip.
    if (PQping(url) != PQPING_OK) {
        why = std::string("no PostgreSQL server answers at ") + url;
        return {};
    }
    // A clean database for each run.
    PGconn* c = PQconnectdb(url);
    // The list has to name each table the store creates: one left out would carry its rows into
    // the next test. IF EXISTS lets the statement pass on a brand new database, and the raised
    // message level silences the notices it would print there.
    PQclear(PQexec(c, "SET client_min_messages = warning;"
                      " DROP TABLE IF EXISTS records, accounts, versions, removals, schema_version, web_sessions, attempts"));
    PQfinish(c);
    return url;
#else
    why = "built without libpq";
    return {};
#endif
}

// Two servers with separate data directories have only the database in common, so whatever is
// written through one and seen through the other must have travelled through PostgreSQL. The steps
// build on each other: the records sent first are the ones ranked, and later removed by number.
TEST(CoursewarePostgres, TwoInstancesShareOneDatabase) {
    std::string why, url = PostgresUrl(why);
    if (url.empty()) GTEST_SKIP() << why;
    wardtest::TempDir dir;
    ServerProcess a(dir / "a", {"--db", url}), b(dir / "b", {"--db", url});
    std::string out;
    ASSERT_TRUE(a.Start(&out)) << out;
    ASSERT_TRUE(b.Start(&out)) << out;
    // The account is written by a separate command process, not by either server. Its password is
    // the pw that the logins below send.
    ASSERT_EQ(ServerProcess::Command("users add ana@example.edu --family-name Lim --db '" + url + "' --data-dir '" +
                                     (dir / "a").string() + "'", "pw\n"), 0);

    engine::Engine engine;
    wardtest::UseServer(engine, dir / "app", a.url(), a.caFile());
    // The order matters. The tables are new, so the records get ids 1, 2 and 3, and the removal
    // near the end names id 3, which is p1's 130. p1 plays twice so that the ranking has to pick
    // the better of two scores.
    for (auto [id, score] : {std::pair{"p1", 90}, {"p2", 120}, {"p1", 130}}) {
        std::optional<ward::SaveOutcome> got;
        ward::GameRecordInfo r(id, std::string("N") + id, ward::GameRecordInfo::Now(), "2.1", "T03", "NS5B", score, 150, false);
        // Start only schedules the routine; the callback fires while RunUntil drives the engine.
        // The callback writes to got by reference, so the wait must come before got goes out of
        // scope at the end of the pass.
        engine.routines().Start(nullptr, ward::GameRecordNetwork::SendRecord(engine, r, [&](auto& o) { got = o; }));
        ASSERT_TRUE(RunUntil(engine, [&] { return got.has_value(); }));
        EXPECT_TRUE(got->accepted()) << got->error;
    }

    // The other instance sees them once it has read the shared database (about a second).
    wardtest::UseServer(engine, dir / "app", b.url(), b.caFile());
    std::vector<ward::Top10Entry> entries;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Instance b may answer before it has read the new rows, so a short list means ask again, not
    // failure. The deadline turns a server that never catches up into a failed size check instead
    // of a hang.
    while (entries.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::optional<ward::Top10Reply> top;
        engine.routines().Start(nullptr, ward::GameRecordNetwork::getTop10Record(engine, ward::Enums::Scene::NS5B,
                                                                                [&](auto& r) { top = r; }));
        ASSERT_TRUE(RunUntil(engine, [&] { return top.has_value(); }));
        entries = top->entries;
    }
    // Three records give two entries because each student appears once, with the best score: p1
    // with 130 ahead of p2 with 120, and p1's 90 left out.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].studentName, "Np1");
    EXPECT_EQ(entries[0].score, "130");

    // Logs in through the given instance and tells whether it was accepted. A missing reply also
    // returns false, so the expectation inside is what keeps a timeout from passing as a refusal
    // where the caller expects false.
    auto login = [&](const ServerProcess& s) {
        wardtest::UseServer(engine, dir / "app", s.url(), s.caFile());
        std::optional<ward::LoginOutcome> o;
        engine.routines().Start(nullptr, ward::GameRecordNetwork::Login(engine, "ana@example.edu", "pw", [&](auto& r) { o = r; }));
        EXPECT_TRUE(RunUntil(engine, [&] { return o.has_value(); }));
        return o.value_or(ward::LoginOutcome{}).succeeded;
    };
    EXPECT_TRUE(login(b));
    // Disabling takes effect on every instance at once.
    std::string db = " --db '" + url + "' --data-dir '" + (dir / "a").string() + "'";
    // The logins right after this are tried once, with no polling, so an instance that answered
    // from a remembered copy of the account would fail the test.
    ASSERT_EQ(ServerProcess::Command("users disable ana@example.edu" + db), 0);
    EXPECT_FALSE(login(a));
    EXPECT_FALSE(login(b));

    // A removed record leaves the top ten of both instances within their poll interval.
    ASSERT_EQ(ServerProcess::Command("results remove 3" + db), 0);  // p1's 130
    for (const ServerProcess* s : {&a, &b}) {
        wardtest::UseServer(engine, dir / "app", s->url(), s->caFile());
        std::string best;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (best != "120" && std::chrono::steady_clock::now() < until) {
            std::optional<ward::Top10Reply> top;
            engine.routines().Start(nullptr, ward::GameRecordNetwork::getTop10Record(engine, ward::Enums::Scene::NS5B,
                                                                                    [&](auto& r) { top = r; }));
            ASSERT_TRUE(RunUntil(engine, [&] { return top.has_value(); }));
            // An empty list becomes an empty string, which differs from 120 and so keeps the loop
            // polling.
            best = top->entries.empty() ? "" : top->entries[0].score;
        }
        EXPECT_EQ(best, "120");  // p2's; p1's 90 is second
    }
}

#ifdef WARDSIM_HAVE_LIBPQ
// Reads the version straight from the database, not through a server. It returns -1 when the query
// fails or the table does not hold exactly one row, so a version row inserted twice by racing
// servers fails the comparison just as a missing table does.
int SchemaVersion(const std::string& url) {
    PGconn* c = PQconnectdb(url.c_str());
    PGresult* r = PQexec(c, "SELECT version FROM schema_version");
    int v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    PQfinish(c);
    return v;
}

// Instances started at the same moment create the schema once, under an advisory lock: on an
// empty database, then on one of the first release, which they migrate. The test holds that
// lock while they start, so they all reach the schema together when it lets go (and none may
// touch the schema before).
TEST(CoursewarePostgres, InstancesStartedTogetherCreateOrMigrateTheSchemaOnce) {
    std::string why, url = PostgresUrl(why);
    if (url.empty()) GTEST_SKIP() << why;
    for (bool older : {false, true}) {
        PGconn* c = PQconnectdb(url.c_str());
        // The URL helper cleaned the database only once, before the loop. Without this second
        // drop, the migration pass would find the tables that the first pass created.
        PQclear(PQexec(c, "SET client_min_messages = warning;"
                          " DROP TABLE IF EXISTS records, accounts, versions, removals, schema_version, web_sessions, attempts"));
        if (older) {
            // PQexec runs these statements as one transaction and returns only the last result, or
            // the error of the first that fails, so the single status check below covers them all.
            // There is no schema_version table here, which lets the later check for its absence
            // work in both passes.
            PGresult* r = PQexec(c, R"(
CREATE TABLE records (id BIGSERIAL PRIMARY KEY, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms BIGINT NOT NULL);
CREATE TABLE accounts (email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE versions (platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update BOOLEAN NOT NULL, store_url TEXT NOT NULL);
INSERT INTO records (type, student_id, student_name, student_year, tutorial_group, score, total_score, created_ms)
  VALUES ('Challenge1A', 's1', 'Ana', '2.1', 'T01', 120, 140, 1700000000000);)");
            ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
            PQclear(r);
        }
        PQfinish(c);
        wardtest::TempDir dir;
        ServerProcess a(dir / "a", {"--db", url}), b(dir / "b", {"--db", url}), c3(dir / "c", {"--db", url});
        PGconn* holder = PQconnectdb(url.c_str());
        // An advisory lock taken this way belongs to the session, not to a transaction. It stays
        // held across the queries below until it is unlocked or this connection closes, so holder
        // must stay open until then.
        PQclear(PQexec(holder, "SELECT pg_advisory_lock(7311904826)"));  // the servers' schema lock
        std::vector<std::thread> starts;
        // Each server starts on its own thread, leaving the test free to watch them queue up and
        // then release the lock. The threads are joined only after the unlock; joining earlier
        // would wait on servers that are themselves waiting for the lock.
        for (ServerProcess* s : {&a, &b, &c3})
            starts.emplace_back([s] {
                std::string out;
                EXPECT_TRUE(s->Start(&out)) << out;
            });
        std::string waiting;
        // Polls for at most 200 times 50 ms, about ten seconds. libpq returns the count as text,
        // hence the comparison with a string.
        for (int i = 0; i < 200 && waiting != "3"; ++i) {
            PGresult* r = PQexec(holder, "SELECT count(*) FROM pg_stat_activity WHERE application_name ="
                                         " 'wardsim-courseware writer' AND wait_event = 'advisory'");
            waiting = PQgetvalue(r, 0, 0);
            PQclear(r);
            if (waiting != "3") std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(waiting, "3") << "instances waiting for the schema lock";
        // to_regclass yields NULL for a table that does not exist, where a plain SELECT would
        // raise an error. The check only means something while the lock is still held, so it comes
        // before the unlock.
        PGresult* r = PQexec(holder, "SELECT to_regclass('schema_version') IS NULL");
        EXPECT_STREQ(PQgetvalue(r, 0, 0), "t") << "the schema was touched without the lock";
        PQclear(r);
        PQclear(PQexec(holder, "SELECT pg_advisory_unlock(7311904826)"));
        PQfinish(holder);
        for (auto& t : starts) t.join();
        EXPECT_EQ(SchemaVersion(url), courseware::Store::SchemaVersion) << (older ? "migrated" : "created");
        if (older) {
            std::string csv;
            EXPECT_EQ(ServerProcess::Command("results export --db '" + url + "' --data-dir '" + (dir / "a").string() + "'",
                                             "", &csv), 0);
            // The row was stored with type Challenge1A and is exported as NS1A, so this shows both
            // that the old record survived the migration and that its type is translated on the
            // way out.
            EXPECT_NE(csv.find(",NS1A,s1,Ana,2.1,T01,120,140,"), std::string::npos) << csv;
        }
    }
}

// The database drops the server's connection while a batch waits on a lock: the save is
// answered as a failure, the app keeps the record, the top ten does not change, and the next
// save goes through on a new connection.
TEST(CoursewarePostgres, AConnectionDroppedMidBatchFailsTheSaveAndIsMadeAgain) {
    std::string why, url = PostgresUrl(why);
    if (url.empty()) GTEST_SKIP() << why;
    wardtest::TempDir dir;
    ServerProcess server(dir / "server", {"--db", url});
    std::string out;
    ASSERT_TRUE(server.Start(&out)) << out;
    engine::Engine engine;
    wardtest::UseServer(engine, dir / "app", server.url(), server.caFile());
    auto top = [&] {
        std::optional<ward::Top10Reply> t;
        engine.routines().Start(nullptr, ward::GameRecordNetwork::getTop10Record(engine, ward::Enums::Scene::NS1A,
                                                                                [&](auto& r) { t = r; }));
        EXPECT_TRUE(RunUntil(engine, [&] { return t.has_value(); }));
        return t.value_or(ward::Top10Reply{}).entries;
    };

    PGconn* admin = PQconnectdb(url.c_str());
    // The transaction stays open between PQexec calls, and this lock mode conflicts with all
    // others, so the server's insert blocks until the ROLLBACK below.
    PQclear(PQexec(admin, "BEGIN; LOCK TABLE records IN ACCESS EXCLUSIVE MODE"));
    ward::GameRecord store(dir / "app");
    store.Add(ward::GameRecordInfo("s1", "Ana", ward::GameRecordInfo::Now(), "2.1", "T01", "NS1A", 120, 140, false));
    ward::RecordSubmission batch;
    std::optional<ward::RecordSubmission::Result> result;
    ASSERT_TRUE(batch.Start(engine, nullptr, store, [](auto&, auto&) {}, [&](auto& r) { result = r; }));
    // The insert waits on the lock; then its connection goes.
    int killed = 0;
    for (int i = 0; i < 200 && !killed; ++i) {
        // The condition is never true, so the call runs the engine for its whole time limit.
        // Without it the request would make no progress and no insert would ever wait.
        RunUntil(engine, [] { return false; }, 0.02);  // lets the request go out
        // The count is the number of backends that were signalled, so the loop ends on the first
        // pass that finds the writer blocked. It must be exactly 1, which is asserted after the
        // lock is released.
        PGresult* r = PQexec(admin,
                             "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name ="
                             " 'wardsim-courseware writer' AND wait_event_type = 'Lock'");
        killed = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : 0;
        PQclear(r);
    }
    // The lock is released only after the kill. Released earlier, the insert could go through and
    // the save would succeed.
    PQclear(PQexec(admin, "ROLLBACK"));
    PQfinish(admin);
    ASSERT_EQ(killed, 1);
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_FALSE(result->allAccepted);
    // A second GameRecord is opened on the same directory, so the check reads what was saved there
    // and not the state of the store object used for sending.
    EXPECT_FALSE(ward::GameRecord(dir / "app").recordList().at(0).submitted);
    EXPECT_TRUE(top().empty());

    // result still holds the first outcome; left in place, the next RunUntil would return at once
    // and the checks would look at the old failure.
    result.reset();
    ASSERT_TRUE(batch.Start(engine, nullptr, store, [](auto&, auto&) {}, [&](auto& r) { result = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->allAccepted) << result->error << "\n" << server.Output();
    // One entry after two sends of the same record, the first of which left nothing behind.
    EXPECT_EQ(top().size(), 1u);
}
#endif

// The results view's queries and sessions, on the shared store as on SQLite.
TEST(CoursewarePostgres, TheResultsFilterAndTheWebSessionsWork) {
    std::string why, url = PostgresUrl(why);
    if (url.empty()) GTEST_SKIP() << why;
    auto store = courseware::OpenPostgresStore(url);
    ASSERT_TRUE(store);
    std::vector<courseware::StoredRecord> batch;
    // Odd i are Challenge1A, multiples of 3 are Bo Tan, and the times run from 1000 to 1011, so
    // each filter field below removes a different part of the twelve.
    for (int i = 0; i < 12; ++i)
        batch.push_back({0, i % 2 ? "Challenge1A" : "Challenge2B", "s" + std::to_string(i), i % 3 ? "Ana Lim" : "Bo Tan",
                         "2.2", i < 6 ? "T01" : "T02", 100, i % 2 ? 140 : 200, 1000 + i});
    store->Insert(batch);
    courseware::RecordFilter f;
    f.type = "Challenge1A";
    f.name = "ana";
    f.toMs = 1010;
    // Type leaves 1, 3, 5, 7, 9 and 11; the name, matched regardless of case and as part of the
    // full name, drops 3 and 9; the time limit of 1010 drops 11, made at 1011.
    EXPECT_EQ(store->CountRecords(f), 3);  // i = 1, 5, 7
    // Skips one row and takes up to five. The newest come first, so the order is s7, s5, s1 and
    // skipping s7 leaves two.
    auto rows = store->FindRecords(f, 1, 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].studentId, "s5");
    EXPECT_EQ(rows[1].studentId, "s1");
    // An empty filter matches every record, and a limit of -1 means no limit.
    EXPECT_EQ(store->FindRecords({}, 0, -1).size(), 12u);

    store->PutAccount({"lee@example.edu", "Lee", "x", false, "instructor"});
    EXPECT_EQ(store->FindAccount("lee@example.edu")->role, "instructor");
    store->PutSession("h1", {"lee@example.edu", "c1", 5000});
    // The arguments are the current time and the oldest last use still accepted. The session was
    // last seen at 5000, after 4000, so it is valid and its last use moves to 6000.
    auto s = store->TouchSession("h1", 6000, 4000);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->csrf, "c1");
    EXPECT_FALSE(store->TouchSession("h1", 9000, 6000));  // last seen at 6000: stale
    // With a cutoff of 0 the session would pass if it still existed, so a refusal here proves that
    // the stale attempt above removed it.
    EXPECT_FALSE(store->TouchSession("h1", 9000, 0));     // and deleted
}

// A shared database of the previous release (schema 4): its attempts gain their records, as in
// the SQLite store.
TEST(CoursewarePostgres, Version4AttemptsAreLinkedToTheirRecords) {
    std::string why, url = PostgresUrl(why);
    if (url.empty()) GTEST_SKIP() << why;
#ifdef WARDSIM_HAVE_LIBPQ
    PGconn* c = PQconnectdb(url.c_str());
    // Records 1 and 3 are the same student with the same score and differ only in time, so the
    // migration cannot link by student and score alone. The attempts table has no column for a
    // record yet, and the s3 attempt has no record to find.
    PGresult* made = PQexec(c, R"(
CREATE TABLE records (id BIGSERIAL PRIMARY KEY, type TEXT NOT NULL, student_id TEXT NOT NULL,
  student_name TEXT NOT NULL, student_year TEXT NOT NULL, tutorial_group TEXT NOT NULL,
  score INTEGER NOT NULL, total_score INTEGER NOT NULL, created_ms BIGINT NOT NULL);
CREATE TABLE accounts (email TEXT PRIMARY KEY, family_name TEXT NOT NULL, password_hash TEXT NOT NULL,
  disabled BOOLEAN NOT NULL DEFAULT false, role TEXT NOT NULL DEFAULT 'student');
CREATE TABLE versions (platform TEXT PRIMARY KEY, version TEXT NOT NULL, force_update BOOLEAN NOT NULL, store_url TEXT NOT NULL);
CREATE TABLE removals (seq BIGSERIAL PRIMARY KEY, record_id BIGINT NOT NULL, removed_ms BIGINT NOT NULL);
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES (4);
CREATE TABLE attempts (id BIGSERIAL PRIMARY KEY, type TEXT NOT NULL, student_id TEXT NOT NULL,
  record_date_ms BIGINT NOT NULL, score INTEGER NOT NULL, total_score INTEGER NOT NULL, body TEXT NOT NULL,
  created_ms BIGINT NOT NULL, UNIQUE (type, student_id, record_date_ms));
CREATE TABLE web_sessions (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, csrf TEXT NOT NULL, last_seen_ms BIGINT NOT NULL);
CREATE INDEX records_by_time ON records (created_ms DESC, id DESC);
INSERT INTO records (type, student_id, student_name, student_year, tutorial_group, score, total_score, created_ms) VALUES
  ('Challenge1A', 's1', 'Ana', '2.1', 'T01', 100, 140, 1000), ('Challenge1A', 's2', 'Bo', '2.1', 'T01', 120, 140, 2000),
  ('Challenge1A', 's1', 'Ana', '2.1', 'T01', 100, 140, 5000);
INSERT INTO attempts (type, student_id, record_date_ms, score, total_score, body, created_ms) VALUES
  ('Challenge1A', 's1', 900, 100, 140, '{"log": []}', 1001), ('Challenge1A', 's2', 1900, 120, 140, '{"log": []}', 2002),
  ('Challenge1A', 's1', 4900, 100, 140, '{"log": []}', 5003), ('Challenge1A', 's3', 6000, 90, 140, '{"log": []}', 6001);
)");
    ASSERT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQresultErrorMessage(made);
    PQclear(made);
    PQfinish(c);
    auto store = courseware::OpenPostgresStore(url);
    ASSERT_TRUE(store);
    std::vector<std::int64_t> linked;
    for (auto& a : store->Attempts()) linked.push_back(a.recordId);
    // Attempts made at 1001, 2002 and 5003 go to the records of 1000, 2000 and 5000; 0 marks the
    // s3 attempt, which stays unlinked.
    EXPECT_EQ(linked, (std::vector<std::int64_t>{1, 2, 3, 0}));
    EXPECT_EQ(store->AttemptOf(3)->recordDateMs, 4900);
    courseware::RecordFilter f;
    f.fromMs = 1500;
    // Records 2 and 3 lie after 1500. The s3 attempt is later still but has no record, so it adds
    // nothing.
    EXPECT_EQ(store->ItemPointsOf(f).size(), 2u);
    courseware::StoredAttempt late{"Challenge1A", "s1", 100, 140, 7000, "{\"log\": []}", 7001};
    // Records 1 and 3 both fit this student and score, but record 3, made at 5000, is past the
    // limit of 4999. Record 1 is returned although another attempt already names it.
    EXPECT_EQ(store->MatchRecord(late, 4999), 1);
    late.recordId = 3;
    // The record date of 7000 differs from that of the stored attempts, so this adds a second
    // attempt for record 3 beside the one of 4900.
    store->PutAttempt(late);
    EXPECT_EQ(store->AttemptOf(3)->recordDateMs, 7000);  // the newest of those naming it
#endif
}

}  // namespace
