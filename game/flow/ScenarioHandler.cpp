/*
 * Hides the listed sections when the object wakes and then switches one on by number, a new game
 * being the same as resuming at section 1.
 */
#include "game/flow/ScenarioHandler.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace ward {

void ScenarioHandler::Awake() {
    for (auto& section : scenarioList)
        if (section) section->SetActive(false);
}

void ScenarioHandler::StartNewGame() { ResumeGame(1); }

// Activates one section and leaves the others as they are, so a second call with another number
// leaves both showing. With three sections, 3 reaches entry 2, while 0 and 4 are logged and change
// nothing.
void ScenarioHandler::ResumeGame(int currentScenario) {
    if (currentScenario < 1 || currentScenario > static_cast<int>(scenarioList.size())) {
        engine::Log::Error("{}: ResumeGame({}): sections are numbered 1 to {}", DebugName(), currentScenario,
                           scenarioList.size());
        return;
    }
    auto& section = scenarioList[static_cast<std::size_t>(currentScenario - 1)];
    if (!section) {
        engine::Log::Error("{}: section {} no longer exists", DebugName(), currentScenario);
        return;
    }
    section->SetActive(true);
}

void ScenarioHandler::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<ScenarioHandler>("ScenarioHandler")
        .Op("StartNewGame", &ScenarioHandler::StartNewGame)
        .Op("ResumeGame", &ScenarioHandler::ResumeGame);
}

}  // namespace ward
