/*
 * Converts between local and world space by recursing through the parents, each call handling one
 * level and leaving the rest to the parent. World setters turn their argument into the parent's
 * space and store a local value, so children move along without being touched.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Scales, then rotates, then moves: with no rotation, scale 2 and position 5, local x 1 gives 2 +
// 5 = 7.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Scale(local, localScale_);
    Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

// Undoes the parents first, then the own steps in reverse order: x 7 gives (7 - 5) / 2 = 1. An
// axis with scale 0 cannot be undone and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* par = parent();
    Vec3 p = par ? par->InverseTransformPoint(world) : world;
    Vec3 d = localRotation_.Inverse() * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
    Transform* par = parent();
    localRotation_ = par ? par->rotation().Inverse() * world : world;
}

// Multiplies scales only; rotations between the levels are ignored, so a rotated child of an
// unevenly scaled parent gets an approximation.
Vec3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    // With the target at the own position there is no direction to face, so the rotation stays.
    if (dir.Length() < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

}  // namespace engine
