#pragma once
// Mark three spots on the stomach picture: the third mark judges. Wrong once: try again (the
// spots clear when that line closes); wrong twice: it ends. 10 less 5 per wrong evaluation.
// Behind the verdict gate: marks under any verdict line, the try-again one too, are ignored.
// It restarts each time it is shown.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class Button;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS2A_QuizStomach : public engine::Component {
public:
    static constexpr const char* kExercise = "NS2A_QuizStomach";
    static constexpr int kMarks = 3;

    std::vector<engine::Handle<engine::Button>> btns;
    engine::Handle<engine::Button> btnDone;
    std::vector<int> correctIdxs;
    std::vector<bool> selected;
    int attempt = 0;
    int clickCount = 0;

    void Show();
    void OnBtnClick(int idx);
    void Reset();
    void EvalAction();
    bool EvalAns() const;
    bool EvalAns2(int idx) const;
    void OnCorrectDialogDismiss();
    void OnWrongDialogTryAgain();
    void OnWrongDialogDismiss();
    void ActionDone();
    int EvalScore() const;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowSpot(int idx, const char* sprite);

    VerdictGate gate_;
    bool ended_ = false;
};

}  // namespace ward
