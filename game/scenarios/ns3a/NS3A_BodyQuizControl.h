#pragma once
// The body-system exercise: on a body chart the student picks every body system that must be
// assessed (the spots listed in `answers`); each pick is explained by the nurse. When as many
// spots are picked as there are answers, the choice is judged: right, or one of the two
// attempts spent. Each judgement is a try of the exercise "body" through the flow manager's
// try rule (10, 5 or 0 of 10, every try in the attempt log); the exercise then hides.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class OperationRegistry;
class ScrollBar;
class Sprite;
}  // namespace engine

namespace ward {

class NS3A_BodyQuizControl : public engine::Component {
public:
    static constexpr int kHotSpots = 12;
    // The exercise's name in the attempt log and in the scenario's brief.
    static constexpr const char* kExercise = "body";
    // The buttons of the spots, in the order of `hotSpots`.
    static constexpr const char* kButtons[kHotSpots] = {
        "OnClick_Eye",        "OnClick_Mouth", "OnClick_Lung", "OnClick_Heart", "OnClick_UpperLimb",        "OnClick_RadialPulse",
        "OnClick_Ear",        "OnClick_Nose",  "OnClick_Head", "OnClick_Neck",  "OnClick_Perineal_Area", "OnClick_Toe"};

    engine::Handle<engine::Sprite> imageSprite;
    engine::Handle<engine::ScrollBar> scrollBar;
    std::vector<engine::Handle<engine::GameObject>> hotSpots;
    std::vector<int> answers;
    std::vector<std::string> message;
    int totalAnswer = 0;
    int chance = 2;
    std::string wrongRespond = "No, this is not right. There are some important systems need to be assessed.";
    int selectedHotspot = 0;
    std::vector<bool> isSelected;

    void OnClick_Eye() { SelectSpot(0); }
    void OnClick_Mouth() { SelectSpot(1); }
    void OnClick_Lung() { SelectSpot(2); }
    void OnClick_Heart() { SelectSpot(3); }
    void OnClick_UpperLimb() { SelectSpot(4); }
    void OnClick_RadialPulse() { SelectSpot(5); }
    void OnClick_Ear() { SelectSpot(6); }
    void OnClick_Nose() { SelectSpot(7); }
    void OnClick_Head() { SelectSpot(8); }
    void OnClick_Neck() { SelectSpot(9); }
    void OnClick_Perineal_Area() { SelectSpot(10); }
    void OnClick_Toe() { SelectSpot(11); }
    void OnClick_WrongAnswer();
    void OnChange_ScrollBar();
    void SelectSpot(int selectNumber);
    void Highlight(int index, bool yes);
    void Reset();
    void EvalScore();
    void DialogEndCallback();
    void OnCorrectDialogDismiss();
    void OnWrongDialogDismiss();
    // What the story calls: shows the exercise, offering its 10 points.
    void Show();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void NurseLine(const std::string& text);
    VerdictGate gate_;
};

}  // namespace ward
