#pragma once
// Walks the nurse to `endPoint` on the shared walk; at arrival she stands idle and the story
// goes on (ActionDone).
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS3A_NurseMovement : public engine::Component {
public:
    engine::Handle<engine::GameObject> endPoint;
    engine::Handle<engine::GameObject> nurseGO;
    float duration = 2.8f;

    void StartMoving();
    void TweenCallback();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
