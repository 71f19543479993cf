// The shared-database store against a real PostgreSQL server: WARDSIM_TEST_POSTGRES_URL names
// it (.ci/run starts one). Without it, or when it does not answer, the tests skip and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "ServerProcess.h"
#include "game/records/GameRecordNetwork.h"
#include "support/EngineFixture.h"

#ifdef WARDSIM_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

namespace {

using wardtest::RunUntil;
using wardtest::ServerProcess;

std::string PostgresUrl(std::string& why) {
    const char* url = std::getenv("WARDSIM_TEST_POSTGRES_URL");
    if (!url || !*url) {
        why = "WARDSIM_TEST_POSTGRES_URL is not set (.ci/run sets it after starting PostgreSQL)";
        return {};
    }
#ifdef WARDSIM_HAVE_LIBPQ
    if (PQping(url) != PQPING_OK) {
        why = std::string("no PostgreSQL server answers at ") + url;
        return {};
    }
    // A clean database for each run.
    PGconn* c = PQconnectdb(url);
    PQclear(PQexec(c, "SET client_min_messages = warning; DROP TABLE IF EXISTS records, accounts, versions"));
    PQfinish(c);
    return url;
#else
    why = "built without libpq";
    return {};
#endif
}

TEST(CoursewarePostgres, TwoInstancesShareOneDatabase) {
    std::string why, url = PostgresUrl(why);
    if (url.empty()) GTEST_SKIP() << why;
    wardtest::TempDir dir;
    ServerProcess a(dir / "a", {"--db", url}), b(dir / "b", {"--db", url});
    std::string out;
    ASSERT_TRUE(a.Start(&out)) << out;
    ASSERT_TRUE(b.Start(&out)) << out;
    ASSERT_EQ(ServerProcess::Command("users add ana@example.edu --family-name Lim --db '" + url + "' --data-dir '" +
                                     (dir / "a").string() + "'", "pw\n"), 0);

    engine::Engine engine;
    wardtest::UseServer(engine, dir / "app", a.url(), a.caFile());
    for (auto [id, score] : {std::pair{"p1", 90}, {"p2", 120}, {"p1", 130}}) {
        std::optional<ward::SaveOutcome> got;
        ward::GameRecordInfo r(id, std::string("N") + id, ward::GameRecordInfo::Now(), "2.1", "T03", "NS5B", score, 150, false);
        engine.routines().Start(nullptr, ward::GameRecordNetwork::SendRecord(engine, r, [&](auto& o) { got = o; }));
        ASSERT_TRUE(RunUntil(engine, [&] { return got.has_value(); }));
        EXPECT_TRUE(got->accepted()) << got->error;
    }

    // The other instance sees them once it has read the shared database (about a second).
    wardtest::UseServer(engine, dir / "app", b.url(), b.caFile());
    std::vector<ward::Top10Entry> entries;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (entries.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::optional<ward::Top10Reply> top;
        engine.routines().Start(nullptr, ward::GameRecordNetwork::getTop10Record(engine, ward::Enums::Scene::NS5B,
                                                                                [&](auto& r) { top = r; }));
        ASSERT_TRUE(RunUntil(engine, [&] { return top.has_value(); }));
        entries = top->entries;
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].studentName, "Np1");
    EXPECT_EQ(entries[0].score, "130");

    std::optional<ward::LoginOutcome> login;
    engine.routines().Start(nullptr, ward::GameRecordNetwork::Login(engine, "ana@example.edu", "pw", [&](auto& o) { login = o; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return login.has_value(); }));
    EXPECT_TRUE(login->succeeded);
}

}  // namespace
