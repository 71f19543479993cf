/*
 * Runs once at scene start, passing the sprite atlas to the game manager and then looking up the
 * tagged object whose state machine the flow manager will send events to; a missing object or
 * state machine ends the lookup with a log line.
 */
#include "game/flow/GameSceneBootstrapper.h"

#include "engine/Engine.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Atlas.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void GameSceneBootstrapper::Start() {
    SetEnabled(false);  // one look before the first frame is all it does
    if (GameManager* gm = ManagerCenter::gameManager()) gm->SetProperty(Enums::Properties::SceneAtlas, sceneAtlas);
    engine::GameObject* initializer = engine().scenes().FindWithTag(Constants::Tags::Initializer);
    if (!initializer) {
        engine::Log::Error("{}: no object tagged \"SceneInitializer\"; the scene's graph will get no events", DebugName());
        return;
    }
    if (!initializer->GetComponent<engine::StateMachine>()) {
        engine::Log::Error("{}: {} has no state machine", DebugName(), initializer->Path());
        return;
    }
    // From here on SendEvent reaches this scene's graph, and the flow manager counts a new
    // attempt.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SetRunningFSM(initializer);
}

}  // namespace ward
