/*
 * Each walk pairs an end point with an ending. StartMoving with a number stores both the number
 * and the callback for its ending, then calls the plain StartMoving, which hands the stored values
 * to Walk::Start. Setting callFunction starts the same stored walk from Update, so the number and
 * callback have to be in place by then.
 */
#include "game/scenarios/ns1a/NS1A_DoctorMovement.h"

#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ward/Walk.h"

namespace ward {

namespace {

engine::Animation* Player(const engine::Handle<engine::GameObject>& doctor) {
    return doctor ? doctor->GetComponent<engine::Animation>() : nullptr;
}

void Done() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

}  // namespace

void NS1A_DoctorMovement::StartMoving(int index) {
    curIndex = index;
    if (index == 0) curCallback = engine::Callback::Of(this, &NS1A_DoctorMovement::TweenCallback);
    else if (index == 1) curCallback = engine::Callback::Of(this, &NS1A_DoctorMovement::TweenCallback2);
    else if (index == 2) curCallback = engine::Callback::Of(this, &NS1A_DoctorMovement::TweenCallback3);
    StartMoving();
}

void NS1A_DoctorMovement::StartMoving() {
    // Without an end point for this number no walk starts, and its ending does not run either.
    if (engine::GameObject* to = Walk::Point(*this, endPoint, curIndex, "end"))
        Walk::Start(*this, doctorObject.Get(), nullptr, to, duration, curCallback);
}

void NS1A_DoctorMovement::Update() {
    if (!callFunction) return;
    StartMoving();
    // Cleared after the start, so setting the flag once gives one walk and not one every frame.
    callFunction = false;
}

void NS1A_DoctorMovement::TweenCallback() {
    if (auto* anim = Player(doctorObject)) {
        anim->CrossFade("Operate");
        // Idle waits in the queue behind Operate, but Done runs straight away: the story moves on
        // while he is still working.
        anim->PlayQueued("Idle");
    }
    Done();
}

void NS1A_DoctorMovement::TweenCallback2() {
    // This ending does not call Done, so the story gets no signal from the doctor leaving.
    if (doctorObject) doctorObject->SetActive(false);
}

void NS1A_DoctorMovement::TweenCallback3() {
    if (auto* anim = Player(doctorObject)) anim->CrossFade("Idle");
    Done();
}

void NS1A_DoctorMovement::RegisterOperations(engine::OperationRegistry& registry) {
    using D = NS1A_DoctorMovement;
    registry.Type<D>("NS1A_DoctorMovement")
        .Op("StartMoving", static_cast<void (D::*)(int)>(&D::StartMoving))
        .Op("StartMoving", static_cast<void (D::*)()>(&D::StartMoving))
        .Op("TweenCallback", &D::TweenCallback)
        .Op("TweenCallback2", &D::TweenCallback2)
        .Op("TweenCallback3", &D::TweenCallback3)
        .Op("SetCallFunction", [](D& d, bool on) { d.callFunction = on; });
}

}  // namespace ward
