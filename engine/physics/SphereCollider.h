#pragma once
// A sphere around `center` (local space); the radius grows with the largest axis of the object's
// lossy scale, so a non-uniformly scaled sphere stays a sphere that encloses the stretched one.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
};

}  // namespace engine
