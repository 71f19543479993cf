/*
 * Sends the unsubmitted records of a store to the server from one coroutine. Start sets a shared
 * running flag and hands the work to the engine's routines; Run walks a copy of the record list,
 * waits for each reply, updates the live store and reports through the two callbacks. The flag
 * lives in a shared state that the routine co-owns, so it stays valid even if the RecordSubmission
 * object goes first.
 */
#include "game/records/RecordSubmission.h"

#include <filesystem>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/core/Constants.h"
#include "game/records/GameRecord.h"

namespace ward {

bool RecordSubmission::Start(engine::Engine& engine, engine::Component* owner, GameRecord& store, Progress each,
                             Done done) {
    if (state_->running) return false;
    state_->running = true;
    engine.routines().Start(owner, Run(engine, store, state_, std::move(each), std::move(done)));
    return true;
}

engine::Routine RecordSubmission::Run(engine::Engine& engine, GameRecord& store, std::shared_ptr<State> state,
                                      Progress each, Done done) {
    // Clears the flag when the coroutine frame is destroyed, which also covers a routine dropped
    // in the middle of a wait. Without it such a stop would leave running() true and Start
    // refusing for good.
    struct Guard {
        std::shared_ptr<State> s;
        ~Guard() { s->running = false; }
    } guard{state};
    Result result;
    // A copy, because the live list may change during the waits below.
    std::vector<GameRecordInfo> snapshot = store.recordList();
    // The test comes before the decrement, so the unsigned index cannot wrap: three records give
    // 2, 1, 0 and an empty list gives no pass.
    for (std::size_t i = snapshot.size(); i-- > 0;) {
        GameRecordInfo record = snapshot[i];
        if (record.submitted) continue;
        std::string action = "saveChallenge" + GameRecordNetwork::ScenarioCode(record.gameId);
        auto req = GameRecordNetwork::PostForm(engine, Constants::URL::SendRecord, action,
                                               GameRecordNetwork::SaveFields(record));
        co_await engine::WaitFor{*req};
        SaveOutcome outcome = GameRecordNetwork::ReadSaveReply(*req);
        ++result.sent;
        if (outcome.accepted()) {
            ++result.accepted;
            int at = store.IndexOf(record.identity);
            if (at >= 0) {
                GameRecordInfo stored = *store.GetRecord(at);
                stored.submitted = true;
                store.Set(at, stored);
            }
            // Its attempt after it is marked; whatever becomes of the attempt, the record was sent.
            if (auto attempt = GameRecordNetwork::SendAttempt(engine, record, std::filesystem::path(store.recordDataPath).parent_path().string(), outcome.recordId)) {
                co_await engine::WaitFor{*attempt};
                GameRecordNetwork::LogAttemptReply(*attempt, record);
            }
        }
        // Called for a rejected record too, before the loop ends. The record passed is the
        // snapshot's copy, so its submitted field is still false even after acceptance.
        if (each) each(record, outcome);
        if (!outcome.accepted()) {
            result.allAccepted = false;
            result.error = outcome.error;
            break;
        }
    }
    // Cleared ahead of the callback so that running() already reads false inside it.
    state->running = false;
    if (done) done(result);
}

}  // namespace ward
