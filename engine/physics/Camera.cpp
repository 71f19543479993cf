/*
 * Converts between screen pixels and world space, and picks the camera that queries look through.
 * Both conversions pass through coordinates from -1 to 1 and use the same half-angle tangent and
 * aspect. Enabled cameras sit in the PhysicsWorld list, which Main searches.
 */
#include "engine/physics/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

float Camera::aspect() const {
    const Application& app = engine().application();
    return app.screenHeight() > 0 ? float(app.screenWidth()) / float(app.screenHeight()) : 1.0f;
}

float Camera::TanHalfFov() const {
    // Half the angle in radians, degrees * pi / 180 / 2: a field of view of 60 gives tan 30
    // degrees, about 0.577.
    return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Application& app = engine().application();
    float w = std::max(1, app.screenWidth()), h = std::max(1, app.screenHeight());
    float nx = 2 * screen.x / w - 1;
    float ny = 1 - 2 * screen.y / h;  // screen y grows downwards, camera y upwards
    float th = TanHalfFov();
    Vec3 local{nx * th * aspect(), ny * th, 1};
    Quat rot = transform().rotation();
    // local has z 1, so scaling it by nearClipPlane puts the origin on the near plane.
    return Ray(transform().position() + rot * (local * nearClipPlane), rot * local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Application& app = engine().application();
    float w = std::max(1, app.screenWidth()), h = std::max(1, app.screenHeight());
    Vec3 local = transform().rotation().Inverse() * (world - transform().position());
    float z = local.z;
    // Keeps the divisions below finite, while the returned z stays the true depth.
    float zs = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;  // on the camera plane
    float th = TanHalfFov();
    float nx = local.x / (zs * th * aspect());
    float ny = local.y / (zs * th);
    return {(nx + 1) * 0.5f * w, (1 - ny) * 0.5f * h, z};
}

Camera* Camera::Main(Engine& engine) {
    PhysicsWorld* world = engine.FindService<PhysicsWorld>();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : world->cameras()) {
        if (!c->isActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    // Taken once, so a camera that is enabled again returns to its old place in the list.
    if (!serial_) serial_ = world.NextSerial();
    world.Add(this);
}

void Camera::OnDisable() {
    if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->Remove(this);
}

}  // namespace engine
