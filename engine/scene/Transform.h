/*
 * Stores just the local values and derives the world ones on each call by walking up the parents.
 * Nothing is cached, so a moved or replaced parent shows at once, but each world read costs a walk
 * up the chain; keep the result in a local when it is needed repeatedly.
 */
#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    // The axes are world directions: +z is forward, +x right and +y up, turned by the world
    // rotation.
    Vec3 Forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return rotation() * Vec3{0, 1, 0}; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Turns the forward axis towards a world point.
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
    void LookAt(const Transform& target, Vec3 up = Vec3::Up()) { LookAt(target.position(), up); }

private:
    // The parent is looked up through the owner, so the hierarchy is kept in one place.
    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    // Starts at 1, since a scale of 0 would collapse all local points onto the position.
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
