#pragma once
// The picture exercise: pick every picture that shows a sign of the disease; two chances.
// Extra picks do not matter, so a student who picks every picture passes.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class Button;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS1B_MCQImage : public engine::Component {
public:
    engine::Handle<engine::Button> nextbutton;
    std::vector<engine::Handle<engine::Button>> options;
    std::vector<int> answers;
    int totalAnswer = 0;
    std::vector<bool> selected;
    int totalSelected = 0;
    int chance = 2;
    int points = 10;

    void Select(int index);
    void CheckAnswer();
    void Retry();
    void End();
    void Reload();
    void EvalScore();
    // Shows the exercise (which restarts it); what the story calls, offering its 10 points.
    void Show();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;

private:
    void Tint(int index, bool picked);
    std::vector<int> valid_;  // the answers that name an option
    VerdictGate gate_;
};

}  // namespace ward
