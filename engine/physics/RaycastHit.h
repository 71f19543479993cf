#pragma once
// Where a ray met a collider.
#include "engine/math/Vec.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the frame of the query
    Vec3 point;
    Vec3 normal;  // outward, unit length
    float distance = 0;
};

}  // namespace engine
