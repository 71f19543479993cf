/*
 * Moves the ward camera between waypoints: MoveTo records both ends and Update carries the view
 * across frame by frame, while JumpTo sets it in one go.
 */
#include "game/ward/WardCamera.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ward {

void WardCamera::MoveTo(engine::GameObject* waypoint) {
    if (!waypoint) {
        engine::Log::Error("{}: MoveTo without a waypoint; the camera stays", DebugName());
        return;
    }
    // Starts from the present view, so a MoveTo during a glide turns off from there without a
    // jump.
    fromPos_ = transform().position();
    fromRot_ = transform().rotation();
    toPos_ = waypoint->transform().position();
    toRot_ = waypoint->transform().rotation();
    elapsed_ = 0;
    moving_ = true;
    // With no time to spend, Update takes t as 1 without dividing, and the move is over before
    // this returns.
    if (moveTime <= 0) Update();
}

void WardCamera::JumpTo(engine::GameObject* waypoint) {
    if (!waypoint) return;
    // Ends a running glide, or the next Update would pull the camera back onto it.
    moving_ = false;
    transform().SetPosition(waypoint->transform().position());
    transform().SetRotation(waypoint->transform().rotation());
}

void WardCamera::Update() {
    if (!moving_) return;
    elapsed_ += engine().clock().deltaTime();
    float t = moveTime > 0 ? elapsed_ / moveTime : 1;
    if (t >= 1) {
        t = 1;
        moving_ = false;
    }
    // A quarter of the time gives 0.16 of the way, half gives 0.5.
    float s = t * t * (3 - 2 * t);  // smooth start and stop
    transform().SetPosition(fromPos_ + (toPos_ - fromPos_) * s);
    transform().SetRotation(engine::Slerp(fromRot_, toRot_, s));
}

void WardCamera::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<WardCamera>("WardCamera").Op("MoveTo", &WardCamera::MoveTo).Op("JumpTo", &WardCamera::JumpTo);
}

}  // namespace ward
