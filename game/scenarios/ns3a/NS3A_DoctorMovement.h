#pragma once
// Walks the doctor to one of `endPoint` on the shared walk. At point 0 he stands idle, at 1 he
// examines and then stands idle (both ActionDone); at 2 he leaves (hidden, no event). Another
// index keeps the previous arrival.
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS3A_DoctorMovement : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> endPoint;
    engine::Handle<engine::GameObject> doctorGO;
    float duration = 2.8f;
    int curIndex = 0;
    engine::Callback curCallback;

    void StartMoving(int index);
    void StartMoving();
    void TweenCallback();
    void TweenCallback2();
    void TweenCallback3();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
