#pragma once
// Where a UI object sits in its root's space: offset and scale, accumulated from the local
// positions and scales up to the object carrying the UIRoot. UI layout ignores rotation.
#include "engine/math/Vec.h"
#include "engine/widgets/Rect.h"

namespace engine {

class GameObject;

struct UITransform {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    // The transform of `object`'s own space (its children are placed in it). The root's own
    // transform is not applied: root space is the UI space.
    static UITransform Of(const GameObject* object);

    Vec2 Apply(Vec2 local) const { return {offset.x + local.x * scale.x, offset.y + local.y * scale.y}; }
    Vec2 Inverse(Vec2 root) const {
        return {scale.x != 0 ? (root.x - offset.x) / scale.x : 0, scale.y != 0 ? (root.y - offset.y) / scale.y : 0};
    }
    Rect Apply(const Rect& r) const {
        Vec2 a = Apply(Vec2{r.xMin, r.yMin}), b = Apply(Vec2{r.xMax, r.yMax});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    Rect Inverse(const Rect& r) const {
        Vec2 a = Inverse(Vec2{r.xMin, r.yMin}), b = Inverse(Vec2{r.xMax, r.yMax});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The space of a child placed at `localPosition` with `localScale` in this one.
    UITransform Child(Vec3 localPosition, Vec3 localScale) const {
        return {Apply(Vec2{localPosition.x, localPosition.y}), {scale.x * localScale.x, scale.y * localScale.y}};
    }
};

}  // namespace engine
