/*
 * Adds up frame time and, on reaching the interval, turns the dial one step, dropping any excess.
 */
#include "game/ui/LoadingDial.h"

#include "engine/Engine.h"

namespace ward {

void LoadingDial::Update() {
    curTime += engine().clock().deltaTime();
    if (curTime < timeToRotate) return;
    curTime = 0;
    engine::Transform& t = transform();
    t.SetLocalRotation(engine::Quat::Euler({0, 0, angleToRotate}) * t.localRotation());
}

}  // namespace ward
