#pragma once
// The ward camera's moves: MoveTo glides to a waypoint's world position and rotation over
// `moveTime` seconds (eased in and out), so a graph turns the view by naming a waypoint.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class WardCamera : public engine::Component {
public:
    float moveTime = 0.8f;

    // No waypoint: a log line and the camera stays.
    void MoveTo(engine::GameObject* waypoint);
    // Straight there, for a scene's first view.
    void JumpTo(engine::GameObject* waypoint);
    bool moving() const { return moving_; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Update() override;

private:
    bool moving_ = false;
    float elapsed_ = 0;
    engine::Vec3 fromPos_, toPos_;
    engine::Quat fromRot_, toRot_;
};

}  // namespace ward
