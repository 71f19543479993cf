/*
 * Moves the doctor to a chosen point and runs the arrival that belongs to it. StartMoving(int)
 * stores the index and the arrival callback, and the overload without arguments starts the walk
 * from those stored fields. Two arrivals report the action done to the flow manager; the third
 * reports nothing, so a story step must not wait for it.
 */
#include "game/scenarios/ns3a/NS3A_DoctorMovement.h"

#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ward/Walk.h"

namespace ward {

namespace {

void Done() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

}  // namespace

void NS3A_DoctorMovement::StartMoving(int index) {
    curIndex = index;
    if (index == 0) curCallback = engine::Callback::Of(this, &NS3A_DoctorMovement::TweenCallback);
    else if (index == 1) curCallback = engine::Callback::Of(this, &NS3A_DoctorMovement::TweenCallback2);
    else if (index == 2) curCallback = engine::Callback::Of(this, &NS3A_DoctorMovement::TweenCallback3);
    StartMoving();
}

// Called on its own, this walks to the last stored index with the last stored callback. Before
// either has been set, the index is 0 and the callback is empty, so the idle arrival does not run.
void NS3A_DoctorMovement::StartMoving() {
    // Walk::Point logs an index with no point; the doctor then stays where he is.
    if (engine::GameObject* to = Walk::Point(*this, endPoint, curIndex, "end"))
        Walk::Start(*this, doctorGO.Get(), nullptr, to, duration, curCallback);
}

void NS3A_DoctorMovement::TweenCallback() {
    if (doctorGO)
        if (auto* anim = doctorGO->GetComponent<engine::Animation>()) anim->CrossFade("Idle");
    Done();
}

void NS3A_DoctorMovement::TweenCallback2() {
    if (doctorGO)
        if (auto* anim = doctorGO->GetComponent<engine::Animation>()) {
            // Operate starts at once and Idle is queued behind it. Done follows without waiting
            // for either, so the story moves on while he is still examining.
            anim->CrossFade("Operate");
            anim->PlayQueued("Idle");
        }
    Done();
}

void NS3A_DoctorMovement::TweenCallback3() {
    if (doctorGO) doctorGO->SetActive(false);
}

void NS3A_DoctorMovement::RegisterOperations(engine::OperationRegistry& registry) {
    using D = NS3A_DoctorMovement;
    // The casts pick one overload each, since the bare name StartMoving would be ambiguous.
    registry.Type<D>("NS3A_DoctorMovement")
        .Op("StartMoving", static_cast<void (D::*)(int)>(&D::StartMoving))
        .Op("StartMoving", static_cast<void (D::*)()>(&D::StartMoving))
        .Op("TweenCallback", &D::TweenCallback)
        .Op("TweenCallback2", &D::TweenCallback2)
        .Op("TweenCallback3", &D::TweenCallback3);
}

}  // namespace ward
