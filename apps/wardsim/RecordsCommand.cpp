/*
 * Lists, adds and submits the score records kept under a data directory, each command opening its
 * own GameRecord on that directory. Listing and adding work on the store directly, while
 * submitting builds an engine and ticks it until the submission's final callback has run.
 */
#include "apps/wardsim/RecordsCommand.h"

#include <chrono>
#include <ostream>

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/records/GameRecord.h"
#include "game/records/RecordFile.h"
#include "game/records/RecordSubmission.h"

namespace wardsim {

int RecordsList(const std::filesystem::path& dataDir, std::ostream& out) {
    ward::GameRecord store(dataDir);
    out << ward::RecordFile::ToJson(store.recordList()) << "\n";
    return 0;
}

int RecordsAdd(const std::filesystem::path& dataDir, const std::string& json, std::ostream& out, std::ostream& err) {
    auto d = ward::RecordFile::RecordFromJson(json);
    // Bad input returns 2 and a failed save 1, so a caller can tell the two apart.
    if (!d.records) {
        err << "records add: " << d.error << " (expected one JSON object with the members of a record)\n";
        return 2;
    }
    ward::GameRecord store(dataDir);
    store.Add(d.records->front());
    if (!store.Save()) {
        err << "records add: cannot write " << store.recordDataPath << "\n";
        return 1;
    }
    out << ward::RecordFile::ToJson({store.recordList().front()}) << "\n";
    return 0;
}

int RecordsSubmit(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    engine::Engine engine;
    // Set before the submission starts, so that the engine's platform and the store work on the
    // same directory.
    engine.Service<engine::Platform>().UseDataDirectory(dataDir);
    ward::GameRecord store(dataDir);
    ward::RecordSubmission submission;
    ward::RecordSubmission::Result result;
    bool finished = false;
    auto each = [&](const ward::GameRecordInfo& r, const ward::SaveOutcome& o) {
        const char* kind = o.accepted() ? "accepted" : o.kind == ward::SaveOutcome::Kind::Rejected ? "rejected" : "failed";
        out << r.gameId << " " << r.studentId << " " << r.score << "/" << r.totalScore << " " << kind;
        if (!o.accepted()) out << ": " << o.error;
        out << "\n";
    };
    // Both callbacks capture locals by reference; the loop below keeps them alive by not leaving
    // this function until finished is set.
    submission.Start(engine, nullptr, store, each, [&](const ward::RecordSubmission::Result& r) {
        result = r;
        finished = true;
    });
    auto& http = engine.Service<engine::HttpClient>();
    auto last = std::chrono::steady_clock::now();
    while (!finished) {
        auto now = std::chrono::steady_clock::now();
        engine.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        // Waits on the network between ticks instead of ticking back to back. The time spent here
        // goes into the next tick's delta, because last was taken before the wait.
        http.Wait(10);
    }
    if (!result.allAccepted) err << "records submit: stopped: " << result.error << "\n";
    return result.allAccepted ? 0 : 3;
}

}  // namespace wardsim
