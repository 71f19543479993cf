#pragma once
// A perspective camera looking along its object's forward (+Z), up along the object's up.
// The aspect ratio follows the engine's screen size. Screen points are pixels, origin top left,
// y down; WorldToScreenPoint returns the depth in front of the camera as z (negative: behind).
#include "engine/math/Vec.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    float aspect() const;
    // From the point on the near plane under the screen point, away from the camera.
    Ray ScreenPointToRay(Vec2 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; null when there is none.
    static Camera* Main(Engine& engine);

    unsigned long serial() const { return serial_; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    float TanHalfFov() const;
    unsigned long serial_ = 0;
};

}  // namespace engine
