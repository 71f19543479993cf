// Kill the server with SIGKILL during a burst of saves: every save it answered "ok" must be
// there after a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <set>

#include "ServerProcess.h"
#include "engine/net/HttpClient.h"
#include "game/records/CommonFunction.h"
#include "game/records/Form.h"
#include "game/records/GameRecordNetwork.h"
#include "support/EngineFixture.h"

namespace {

using wardtest::RunUntil;
using wardtest::ServerProcess;

// Each student id is unique, so an id stands for one save. The answered ids are gathered first,
// then compared with the rows read straight from the database, and those rows in turn give the
// expected top ten.
TEST(CoursewareCrash, EverySaveAnsweredOkSurvivesSigkill) {
    engine::Engine engine;
    wardtest::TempDir dir;
    // Held in an optional so that a second process can later be built in the same place, over the
    // same directory.
    std::optional<ServerProcess> server(std::in_place, dir / "server");
    std::string out;
    ASSERT_TRUE(server->Start(&out)) << out;
    // Eighty handshakes at once on a busy machine (the whole suite runs beside it): give each
    // request, and the burst, time enough that only the kill decides which saves were answered.
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile(), 60);

    constexpr int kSaves = 80;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    auto& http = engine.Service<engine::HttpClient>();
    for (int i = 0; i < kSaves; ++i) {
        // 37 and 161 share no factor, so the 80 scores all differ and lie in 0 to 160; i = 5 gives
        // 185 % 161 = 24. Without ties, the order of the top ten is fixed.
        ward::GameRecordInfo r("c" + std::to_string(i), "Student " + std::to_string(i), ward::GameRecordInfo::Now(),
                               "3.1", "T02", "NS3A", (i * 37) % 161, 160, false);
        ward::Form f = ward::CommonFunction::FormEncryptGet("saveChallenge3A", ward::GameRecordNetwork::SaveFields(r),
                                                            "tHwOqLmPzYdK7cXb");
        requests.push_back(http.Post(server->url() + "save_record.aspx", f.Encode()));
    }
    auto okCount = [&] {
        // IsDone comes first, so a reply is read only once its request has finished.
        return std::count_if(requests.begin(), requests.end(), [](auto& r) {
            return r->IsDone() && ward::GameRecordNetwork::ReadSaveReply(*r).accepted();
        });
    };
    // Waiting for 20 of the 80 answers proves that saves were being accepted, while leaving room
    // for others to be under way when the kill lands.
    ASSERT_TRUE(RunUntil(engine, [&] { return okCount() >= 20; }, 60)) << server->Output();
    server->Signal(SIGKILL);
    // A process ended by a signal is reported as 128 plus its number, here 137; any other value
    // means the server ended some other way.
    EXPECT_EQ(server->Wait(10), 128 + SIGKILL);
    // Requests cut off by the kill must end too, because the loop below reads every reply without
    // asking IsDone.
    ASSERT_TRUE(RunUntil(engine, [&] { return http.Active() == 0; }, 60));
    std::set<std::string> ok;
    for (int i = 0; i < kSaves; ++i)
        if (ward::GameRecordNetwork::ReadSaveReply(*requests[i]).accepted()) ok.insert("c" + std::to_string(i));
    ASSERT_GE(ok.size(), 20u);

    server.emplace(dir / "server");
    ASSERT_TRUE(server->Start(&out)) << out;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "server" / "courseware.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // A limit of -1 means no limit in SQLite.
    sqlite3_prepare_v2(db, "SELECT student_id FROM records WHERE type = 'Challenge3A' ORDER BY score DESC, id LIMIT -1", -1, &st, nullptr);
    std::vector<std::string> stored;
    while (sqlite3_step(st) == SQLITE_ROW) stored.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::set<std::string> storedSet(stored.begin(), stored.end());
    // Checked one way only: a row may be stored although its answer was lost in the kill.
    for (auto& id : ok) EXPECT_TRUE(storedSet.count(id)) << id << " was answered ok but is not stored";
    EXPECT_EQ(storedSet.size(), stored.size());  // nothing stored twice

    // The restarted server's top ten is the best ten of what is stored.
    wardtest::UseServer(engine, dir / "app", server->url(), server->caFile());
    std::optional<ward::Top10Reply> top;
    engine.routines().Start(nullptr, ward::GameRecordNetwork::getTop10Record(engine, ward::Enums::Scene::NS3A,
                                                                            [&](auto& r) { top = r; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return top.has_value(); }));
    ASSERT_EQ(top->entries.size(), std::min<std::size_t>(10, stored.size()));
    // Student id c17 belongs to "Student 17", so dropping the first letter of the stored id gives
    // the name expected at that rank.
    for (std::size_t i = 0; i < top->entries.size(); ++i)
        EXPECT_EQ(top->entries[i].studentName, "Student " + stored[i].substr(1)) << i;
}

}  // namespace
