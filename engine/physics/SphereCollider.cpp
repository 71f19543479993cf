/*
 * Intersects a ray with a world-space sphere by solving the quadratic for the distance along the
 * ray's unit direction.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = transform();
    Vec3 c = t.TransformPoint(center);
    Vec3 s = t.lossyScale();
    float r = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vec3 m = ray.origin - c;
    float b = Dot(m, ray.direction);
    float cc = Dot(m, m) - r * r;
    if (cc < 0) return std::nullopt;           // starts inside
    if (cc > 0 && b > 0) return std::nullopt;  // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    // The smaller root is the near side: radius 1 seen head on from 5 away gives b -5, cc 24, disc
    // 1 and distance 4.
    float dist = -b - std::sqrt(disc);
    if (dist < 0) dist = 0;
    if (dist > maxDistance) return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.distance = dist;
    hit.point = ray.GetPoint(dist);
    // A zero radius has no outward direction, so the normal faces the ray instead.
    hit.normal = r > 0 ? (hit.point - c) / r : -ray.direction;
    return hit;
}

}  // namespace engine
