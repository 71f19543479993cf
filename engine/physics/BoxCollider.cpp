/*
 * Intersects a ray with a turned, scaled box by moving the ray into the box's frame, narrowing the
 * range of distances that lies inside all three axis slabs, and turning the entry face's normal
 * back to world space.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace engine {

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = transform();
    Vec3 c = t.TransformPoint(center);
    Quat rot = t.rotation();
    Quat inv = rot.Inverse();
    Vec3 s = Scale(size, t.lossyScale());
    const float half[3] = {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    // Slab test in the box's own frame; rotation keeps lengths, so t is a world distance.
    Vec3 lo = inv * (ray.origin - c);
    Vec3 ld = inv * ray.direction;
    const float o[3] = {lo.x, lo.y, lo.z};
    const float d[3] = {ld.x, ld.y, ld.z};
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(o[i]) > half[i]) return std::nullopt;  // parallel and outside the slab
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // Strict, so a ray that enters exactly on an edge keeps the face of the lower axis.
        if (t1 > tmin) {
            tmin = t1;
            entryAxis = i;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return std::nullopt;
    }
    // A negative tmin means the ray starts inside or the box lies behind. With half 1 and
    // direction +z, origin z 0 gives -1 and no hit, while origin z -3 gives 2.
    if (entryAxis < 0 || tmin < 0 || tmin > maxDistance) return std::nullopt;
    float n[3] = {0, 0, 0};
    // The entry face looks against the ray: travelling towards +x enters through the -x face.
    n[entryAxis] = d[entryAxis] > 0 ? -1.0f : 1.0f;
    RaycastHit hit;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = tmin;
    hit.point = ray.GetPoint(tmin);
    hit.normal = rot * Vec3{n[0], n[1], n[2]};
    return hit;
}

}  // namespace engine
