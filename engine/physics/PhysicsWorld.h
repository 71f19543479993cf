#pragma once
// The per-engine list of live colliders and cameras (an engine service). Components add
// themselves when shown and leave when hidden, so queries never walk the whole scene graph.
// Both lists stay in order of first enabling, which makes "first camera" and ties stable.
#include <vector>

namespace engine {

class Camera;
class Collider;

class PhysicsWorld {
public:
    unsigned long NextSerial() { return ++lastSerial_; }

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Camera* c);
    void Remove(Camera* c);

    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    unsigned long lastSerial_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
