#pragma once
// One of two pictures, one try: 10 of 10 when right.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class OperationRegistry;
class Sprite;
}  // namespace engine

namespace ward {

class NS5B_CusMCQImage : public engine::Component {
public:
    engine::Handle<engine::Sprite> option1, option2;
    int correctAns = 1;  // 1 or 2
    engine::Handle<engine::GameObject> subButton;

    void Show();
    void SelectAns(engine::GameObject* go);
    void OnClick_Con();

    int selected() const { return selectedAns; }
    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    int selectedAns = 0;
    VerdictGate gate_;
};

}  // namespace ward
