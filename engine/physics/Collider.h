#pragma once
// A shape on a game object that rays (and so taps) can hit. Only enabled colliders on active
// objects take part; a ray that starts inside a shape does not hit it, so a camera standing in a
// large volume still reaches what lies beyond.
#include <optional>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
public:
    // The nearest entry point within maxDistance, in world space.
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;

    // Order of first enabling: ties between equally near hits go to the older collider.
    unsigned long serial() const { return serial_; }

protected:
    // Sealed: they keep the query list in step with the collider's life.
    void OnEnable() final;
    void OnDisable() final;

private:
    unsigned long serial_ = 0;
};

}  // namespace engine
