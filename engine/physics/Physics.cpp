/*
 * Tests a ray against each live collider in the PhysicsWorld list and keeps the nearest hit.
 */
#include "engine/physics/Physics.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(Engine& engine, const Ray& ray, float maxDistance) {
    PhysicsWorld* world = engine.FindService<PhysicsWorld>();
    if (!world) return std::nullopt;
    std::optional<RaycastHit> best;
    for (const Collider* c : world->colliders()) {
        if (!c->isActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
        auto hit = c->Raycast(ray, maxDistance);
        // Strictly less: the list runs in serial order, so at equal distances the earlier collider
        // stays.
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

}  // namespace engine
