/*
 * Loads the shared ward scene beside the scenario's own, has the heads-up display made, and then
 * compares two state-machine integers with their last seen values each frame, passing changes on
 * to the score label and the talk animation. The comparison needs both an ActiveScript call and a
 * machine found in Start. A finished scene event is reported through the flow manager, while
 * camera moves go straight to the handler's own machine.
 */
#include "game/flow/SceneHandler.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/flow/FlowHooks.h"

namespace ward {

void SceneHandler::Awake() { engine().scenes().LoadSceneAsync("SceneWardBase", engine::LoadMode::Additive); }

void SceneHandler::Start() {
    fsm = gameObject().GetComponent<engine::StateMachine>();
    if (!fsm) engine::Log::Error("{}: the scene handler's object has no state machine", DebugName());
    // The heads-up display is made now and shown by the graph.
    if (auto& make = engine().Service<FlowHooks>().makeBasicUI) make();
    // An ActiveScript call made before Start is undone here, so the watch has to be switched on
    // afterwards.
    watching_ = false;
}

void SceneHandler::Update() {
    if (!watching_ || !fsm) return;
    int score = fsm->GetInt("currentScore").Get();
    if (score != previousScore) {
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->UpdateScoreLabel(score);
        // Recorded even when there was no flow manager to take it, so the same score is not
        // offered again until it changes.
        previousScore = score;
    }
    int dialogState = fsm->GetInt("dialogState").Get();
    if (dialogState != previousDialogState) {
        SetTalkAnimation(dialogState);
        previousDialogState = dialogState;
    }
}

void SceneHandler::ActiveScript() { watching_ = true; }

void SceneHandler::SendSceneEventDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::SceneEventDone);
}

void SceneHandler::LookAt(engine::GameObject* waypoint) {
    if (!fsm) {
        engine::Log::Error("{}: LookAt before the handler has its state machine", DebugName());
        return;
    }
    // The target is stored before the event goes out, so a state entered by the event finds the
    // new waypoint.
    fsm->GetObject("lookTarget").Set(waypoint);
    fsm->SendEvent(ToString(Enums::FlowEvent::CameraLookAt));
}

void SceneHandler::LookAtWaypoint(const engine::Handle<engine::GameObject>& waypoint, const char* which) {
    if (!waypoint) {
        engine::Log::Error("{}: no {} waypoint in this scene", DebugName(), which);
        return;
    }
    LookAt(waypoint.Get());
}

void SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<SceneHandler>("SceneHandler")
        .Op("ActiveScript", &SceneHandler::ActiveScript)
        .Op("SendSceneEventDone", &SceneHandler::SendSceneEventDone)
        .Op("LookAt", &SceneHandler::LookAt)
        .Op("SetTalkAnimation", &SceneHandler::SetTalkAnimation);
}

}  // namespace ward
