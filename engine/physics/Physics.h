#pragma once
// Ray queries against the live colliders of one engine.
#include <limits>
#include <optional>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Engine;

class Physics {
public:
    // The nearest hit within maxDistance among enabled colliders on active objects; on equal
    // distances the collider enabled first wins, so the answer never depends on timing.
    static std::optional<RaycastHit> Raycast(Engine& engine, const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
