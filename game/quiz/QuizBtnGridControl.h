#pragma once
// A question answered by tapping one button of a grid, with its own score by the try rule:
// 10 when right at the first tap, 5 at the second, 0 after two wrong taps, 10 offered once.
// Taps are ignored while a verdict line shows (the verdict gate): after the first wrong tap
// until its line is closed, and once the verdict is final (a right tap, or a second wrong
// one) until the question closes, so a stray tap cannot replace the closing line or cost
// points. Each tap goes to the attempt log under the object's name.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/TryRule.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class Button;
class Grid;
class OperationRegistry;
}  // namespace engine

namespace ward {

class QuizBtnGridControl : public engine::Component {
public:
    int correctIdx = 0;  // position of the right button in grid order
    engine::Handle<engine::Grid> grid;
    int attempt = 0;
    int correctCount = 0;

    // Every button under the grid is bound to this when the component is created.
    void OnBtnClick(engine::Button* btn);
    void OnWrongDialogDismiss();
    void OnQuizDone();
    void EvalScore();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;

private:
    TryRule tries_;
    int earned_ = 0;  // by the right tap, added by EvalScore
    VerdictGate verdict_;
};

}  // namespace ward
