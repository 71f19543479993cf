/*
 * Works like the doctor's walks, but each walk also has its own start point. StartMoving with a
 * number stores the number and the ending's callback, and the plain StartMoving begins the walk
 * from those stored values. Update does the same when callFunction has been set.
 */
#include "game/scenarios/ns1a/NS1A_NurseMovement.h"

#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ward/Walk.h"

namespace ward {

void NS1A_NurseMovement::StartMoving(int index) {
    curIndex = index;
    if (index == 0) curCallback = engine::Callback::Of(this, &NS1A_NurseMovement::TweenCallback);
    else if (index == 1) curCallback = engine::Callback::Of(this, &NS1A_NurseMovement::TweenCallback2);
    StartMoving();
}

void NS1A_NurseMovement::StartMoving() {
    engine::GameObject* from = Walk::Point(*this, startPoint, curIndex, "start");
    engine::GameObject* to = Walk::Point(*this, endPoint, curIndex, "end");
    // Both points are needed: if either is missing, no walk starts and no ending runs.
    if (!from || !to) return;
    Walk::Start(*this, nurseObject.Get(), from, to, duration, curCallback);
}

void NS1A_NurseMovement::Update() {
    if (!callFunction) return;
    StartMoving();
    // Reset after use, so one request starts one walk.
    callFunction = false;
}

void NS1A_NurseMovement::TweenCallback() {
    // Idle is queued behind the clip now playing. The story is told even if the nurse or her
    // player is missing.
    if (nurseObject)
        if (auto* anim = nurseObject->GetComponent<engine::Animation>()) anim->PlayQueued("Idle");
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS1A_NurseMovement::TweenCallback2() {
    // Walk 1 ends without telling the flow.
    if (nurseObject) nurseObject->SetActive(false);
}

void NS1A_NurseMovement::RegisterOperations(engine::OperationRegistry& registry) {
    using N = NS1A_NurseMovement;
    // StartMoving is overloaded, so the casts pick which version each entry registers under the
    // shared name.
    registry.Type<N>("NS1A_NurseMovement")
        .Op("StartMoving", static_cast<void (N::*)(int)>(&N::StartMoving))
        .Op("StartMoving", static_cast<void (N::*)()>(&N::StartMoving))
        .Op("TweenCallback", &N::TweenCallback)
        .Op("TweenCallback2", &N::TweenCallback2)
        .Op("SetCallFunction", [](N& n, bool on) { n.callFunction = on; });
}

}  // namespace ward
