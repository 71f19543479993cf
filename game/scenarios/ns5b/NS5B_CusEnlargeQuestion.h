#pragma once
// Pick a picture (each option named by its number): it turns green and opens enlarged (its
// "<name>_big" picture); Submit judges the last one picked. Two tries: 10 or 5 of 10.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class OperationRegistry;
class Sprite;
}  // namespace engine

namespace ward {

class NS5B_CusEnlargeQuestion : public engine::Component {
public:
    engine::Handle<engine::GameObject> submitButton;
    engine::Handle<engine::GameObject> enlargePanel;
    engine::Handle<engine::Sprite> enlargeImage;
    std::vector<engine::Handle<engine::Sprite>> option;
    int correctAns = 0;

    void Show();
    void SelectAns(engine::GameObject* go);
    void CheckAns();
    void CloseEnlargePanel();

    int selected() const { return selectedAns; }
    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    int selectedAns = 0;
    int chance = 0;
    VerdictGate gate_;
};

}  // namespace ward
