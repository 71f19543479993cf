#pragma once
// The check list: the student ticks the choices that apply and checks. Scored by the one try
// rule (10, 5 after one wrong check, 0 after two), each check in the attempt log.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Grid.h"
#include "game/scenarios/ns2b/NS2B_WoundStroke.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_QuizSelection : public engine::Component {
public:
    static constexpr const char* kExercise = "NS2B_QuizSelection";

    // True for the choices that must be ticked, in grid order; a missing entry means "must
    // not be ticked".
    std::vector<bool> correctIdxs;
    engine::Handle<engine::Grid> grid;
    std::vector<bool> itmIsToggle;
    int attempt = 0;

    // Bound on the scene to each choice's toggle: `toggle` is the toggle's object.
    void OnItmToggle(engine::GameObject* toggle);
    // Shown by the graph; declared as offering its 10, which Eval's first check offers.
    void Show();
    void Eval();
    void OnQuizDone();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;

private:
    TwoTryVerdicts verdicts_;
};

}  // namespace ward
