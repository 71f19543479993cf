#pragma once
// Base of each scenario's scene handler: adds the shared ward scene, keeps the score label and
// the characters' talk animations in step with the globals once the graph switches the watch
// on, and turns the camera through its own graph.
#include "engine/fsm/StateMachine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class SceneHandler : public engine::Component {
public:
    // Switches on the per-frame watch of "currentScore" and "dialogState".
    void ActiveScript();
    void SendSceneEventDone();
    // Sets "lookTarget" of the handler's own machine, then sends it "CameraLookAt".
    void LookAt(engine::GameObject* waypoint);
    // Starts and stops the talk animations for the speaker (a portrait value; -1: nobody).
    virtual void SetTalkAnimation(int dialogState) = 0;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    engine::Handle<engine::StateMachine> fsm;
    int previousScore = 0;
    int previousDialogState = 0;

    // LookAt for a waypoint the scene may lack: a log line naming `which`, and the camera stays.
    void LookAtWaypoint(const engine::Handle<engine::GameObject>& waypoint, const char* which);

    void Awake() override;
    // Subclasses call this first.
    void Start() override;
    void Update() override;

private:
    bool watching_ = false;
};

}  // namespace ward
