#pragma once
// Walks the nurse from a start point to an end point (by walk number), then runs the walk's
// ending: walk 0 stands idle and tells the story, walk 1 leaves the scene.
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS1A_NurseMovement : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> startPoint;
    std::vector<engine::Handle<engine::GameObject>> endPoint;
    engine::Handle<engine::GameObject> nurseObject;
    int curIndex = 0;
    engine::Callback curCallback;
    bool callFunction = false;  // set from outside: the walk starts on the next frame
    float duration = 2.8f;

    void StartMoving(int index);
    void StartMoving();
    void TweenCallback();
    void TweenCallback2();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Update() override;
};

}  // namespace ward
