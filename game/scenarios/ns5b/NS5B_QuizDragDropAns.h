#pragma once
// Drag the answer: answer cards dragged onto question cards, then Continue, which is offered
// after any drop (a card left empty counts as wrong). The first wrong Continue asks to try
// again and clears the cards; the second ends it with the wrong-answer reply. 10 less 5 per
// wrong Continue, scored before the end step sends ActionDone. Behind the verdict gate: under
// a verdict line drops and Continue are ignored, and Continue is disabled on every verdict.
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

class NS5B_QuizDragDropAns : public engine::Component {
public:
    std::string questionCardTemplate = "Prefabs/NS5B_QuestionCard";
    std::string answerCardTemplate = "Prefabs/NS5B_AnswerCard";
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<engine::Label> lblHeading;
    std::optional<QuizDragDropAttr> quizAttr;
    engine::Handle<engine::Grid> gridQuestion, gridAnswer;
    int attempt = 0;
    std::string quizName;  // what its tries are scored under; set with the contents

    void QuizAttrSet(QuizDragDropAttr attr, std::string name = "NS5B_QuizDragDropAns") {
        quizAttr = std::move(attr);
        quizName = std::move(name);
    }
    // Shows the quiz (the graph's step, worth 10).
    void Show();
    void OnAnsDragStart(engine::GameObject* itm);
    void OnAnsDragEnd(engine::GameObject* itm);
    void OnAnsDrop(engine::GameObject* dropItm, engine::GameObject* dragItm);
    void OnBtnContinue();

    const std::vector<PanelQuestionSprite>& questionSprites() const { return matching_.questionSprites; }
    const AnswerMatching& matching() const { return matching_; }
    // The name its tries are scored under (quizName): one per quiz.
    std::string ExerciseName() const;

    static constexpr const char* kTryAgain = "Sorry, this is incorrect. Let's try again.";
    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;

private:
    void End();
    void ResetCards();

    AnswerMatching matching_;
    VerdictGate gate_;
    bool ended_ = false;
};

}  // namespace ward
