/*
 * Keeps the collider in PhysicsWorld's list while enabled; its serial is taken once, so enabling
 * it again restores its old place.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    if (!serial_) serial_ = world.NextSerial();
    world.Add(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->Remove(this);
}

}  // namespace engine
