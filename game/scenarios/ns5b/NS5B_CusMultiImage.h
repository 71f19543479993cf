#pragma once
// Several pictures ticked (each option named by its number, with a toggle), then Submit: the
// ticked numbers in any order must be exactly `ans`. Two tries: 10 or 5 of 10; a wrong first
// try clears the ticks.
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

class NS5B_CusMultiImage : public engine::Component {
public:
    engine::Handle<engine::GameObject> submitButton;
    std::vector<int> ans;  // ascending
    std::vector<engine::Handle<engine::Sprite>> option;

    void Show();
    void SelectUnselectAns(engine::GameObject* selectedObj);
    void CheckAnswer();

    const std::vector<int>& selected() const { return selectedAns; }
    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    std::vector<int> selectedAns;
    int chance = 0;
    VerdictGate gate_;
};

}  // namespace ward
