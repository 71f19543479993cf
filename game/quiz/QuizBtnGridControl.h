#pragma once
// A question answered by tapping one button of a grid, with its own score: 10 when right at
// the first tap, 5 at the second, 0 after two wrong taps. Once the verdict is final (a right
// tap, or a second wrong one) further taps are ignored until the question closes, so a stray
// tap cannot replace the closing line or cost points.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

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
    bool verdictFinal_ = false;
};

}  // namespace ward
