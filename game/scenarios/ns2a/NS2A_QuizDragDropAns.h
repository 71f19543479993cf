#pragma once
// Answer matching: drag answer cards onto question cards, then Continue. The cards are made
// from the exercise set by QuizAttrSet each time it is shown and destroyed when it ends. The
// first wrong submission asks to try again and clears the cards; the second ends it. 10 less
// 5 per wrong submission. Behind the verdict gate: under a verdict line drops and Continue are
// ignored, and Continue is disabled on every verdict.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"
#include "game/quiz/AnswerMatching.h"
#include "game/quiz/QuizDragDropAttr.h"

namespace engine {
class Button;
class GameObject;
class Grid;
class Label;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS2A_QuizDragDropAns : public engine::Component {
public:
    std::string questionCardTemplate = "Prefabs/NS2A_QuestionCard";
    std::string answerCardTemplate = "Prefabs/NS2A_AnswerCard";
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<engine::Label> lblHeading;
    std::optional<QuizDragDropAttr> quizAttr;
    std::string exercise;  // the name its tries are scored under, set with the exercise
    engine::Handle<engine::Grid> gridQuestion, gridAnswer;
    int attempt = 0;

    void QuizAttrSet(QuizDragDropAttr attr) { quizAttr = std::move(attr); }
    void Show();
    void OnAnsDragStart(engine::GameObject* itm);
    void OnAnsDragEnd(engine::GameObject* itm);
    void OnAnsDrop(engine::GameObject* dropItm, engine::GameObject* dragItm);
    void OnBtnContinue();
    void ResetAttrs();
    int EvalScore() const;
    void OnCorrectDialogDismiss();
    void OnWrongDialogDismiss();
    void removeList();

    const std::vector<PanelQuestionSprite>& questionSprites() const { return matching_.questionSprites; }
    const AnswerMatching& matching() const { return matching_; }
    // The name its tries are scored under (the attempt log, the debrief): `exercise`, or
    // "NS2A_QuizDragDropAns" when none was given.
    std::string ExerciseName() const;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;

private:
    void End();

    AnswerMatching matching_;
    VerdictGate gate_;
    bool ended_ = false;
};

}  // namespace ward
