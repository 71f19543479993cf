#pragma once
// The score log's batch submission without its panel: every unsubmitted record, oldest first,
// one request at a time, stopping at the first failure or rejection. A record accepted by the
// server is marked in the store found by identity, so a change of the list meanwhile (a new
// record, a data clearing) never marks the wrong one; a record that is gone is not marked.
// A second Start while one runs is ignored.
#include <functional>
#include <memory>
#include <string>

#include "game/records/GameRecordNetwork.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace ward {

class GameRecord;

class RecordSubmission {
public:
    struct Result {
        bool allAccepted = true;  // also when nothing needed sending
        std::string error;        // the first failure's text
        int sent = 0;
        int accepted = 0;
    };
    using Progress = std::function<void(const GameRecordInfo&, const SaveOutcome&)>;
    using Done = std::function<void(const Result&)>;

    bool running() const { return state_->running; }
    // Starts the routine on `owner` (null: on no component). False when one is running already.
    bool Start(engine::Engine& engine, engine::Component* owner, GameRecord& store, Progress each, Done done);

private:
    struct State {
        bool running = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    static engine::Routine Run(engine::Engine& engine, GameRecord& store, std::shared_ptr<State> state, Progress each,
                               Done done);
};

}  // namespace ward
