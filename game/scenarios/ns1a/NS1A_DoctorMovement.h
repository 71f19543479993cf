#pragma once
// Walks the doctor from where he stands to an end point (by walk number), then runs the
// walk's ending: walk 0 works at the bedside and then tells the story, walk 1 leaves the
// scene, walk 2 stands idle and tells the story.
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS1A_DoctorMovement : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> endPoint;
    engine::Handle<engine::GameObject> doctorObject;
    int curIndex = 0;
    engine::Callback curCallback;
    bool callFunction = false;
    float duration = 2.8f;

    void StartMoving(int index);
    void StartMoving();
    void TweenCallback();
    void TweenCallback2();
    void TweenCallback3();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Update() override;
};

}  // namespace ward
