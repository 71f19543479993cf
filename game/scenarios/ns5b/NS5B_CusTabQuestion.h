#pragma once
// Tap the right one of several buttons (each named by its number; the right one is
// `correctNum`). A wrong first tap asks to try again; the second ends it. 10 or 5 of 10.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS5B_CusTabQuestion : public engine::Component {
public:
    int correctNum = 0;
    std::vector<engine::Handle<engine::GameObject>> selection;

    static constexpr const char* kRight = "Excellent answer, that's the right coronary artery.";

    void Show();
    void correctAns();
    void wrongAns();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;

private:
    int chance = 0;
    VerdictGate gate_;
};

}  // namespace ward
