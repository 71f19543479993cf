#pragma once
// An answer-matching exercise: answer cards dragged onto question cards (AnswerMatching), then
// Continue. The cards are made from the exercise set by QuizAttrSet each time it is shown and
// destroyed when it ends. Each Continue is scored under the exercise's name by the try rule; the
// first wrong one asks to try again and clears the cards, the second ends it with the
// wrong-answer line; 10 less 5 per wrong Continue. Behind the verdict gate: under a verdict
// line drops and Continue are ignored, and Continue is disabled on every verdict. A showing
// with nothing to match is logged, counted as offered and missed, and ends at once.
//
// Where scenarios differ their rules are `settings`; a scenario derives a class that sets
// them and registers its name with RegisterAs, so its graph and scene read as its own.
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

class AnswerMatchingQuiz : public engine::Component {
public:
    struct Settings {
        // The exercise name its tries are scored under when QuizAttrSet gave none.
        std::string defaultExercise = "AnswerMatchingQuiz";
        // Continue comes with the first drop (a card left empty counts as wrong), or only once
        // every card holds an answer.
        bool continueAfterAnyDrop = false;
        // One answer card may lie on several question cards.
        bool answerOnSeveralCards = true;
        // The nurse's line after a first wrong Continue, holding the gate until it is closed.
        // Empty: the preset try-again dialog, which holds nothing and sends NextAction when
        // closed.
        std::string tryAgainLine;
        // Every verdict clears the cards (a right one too); otherwise only the first wrong one.
        bool clearOnEveryVerdict = false;
        // Showing it sends NextAction (the graph's state absorbs it).
        bool nextActionOnShow = false;
        // The end step sends ActionDone before the cards are removed and the exercise hidden;
        // otherwise after, so the graph may show the exercise again straight away.
        bool actionDoneBeforeClosing = false;
    };

    Settings settings;
    std::string questionCardTemplate, answerCardTemplate;
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<engine::Label> lblHeading;
    std::optional<QuizDragDropAttr> quizAttr;
    std::string exercise;  // what its tries are scored under; set with the contents
    engine::Handle<engine::Grid> gridQuestion, gridAnswer;
    int attempt = 0;

    void QuizAttrSet(QuizDragDropAttr attr, std::string name = {});
    // Shows the exercise (the graph's step, worth 10).
    void Show();
    void OnAnsDragStart(engine::GameObject* itm);
    void OnAnsDragEnd(engine::GameObject* itm);
    void OnAnsDrop(engine::GameObject* dropItm, engine::GameObject* dragItm);
    void OnBtnContinue();
    // Every card white with an empty status and no answer; Continue disabled.
    void ResetAttrs();
    int EvalScore() const;
    void OnCorrectDialogDismiss();
    void OnWrongDialogDismiss();
    void removeList();

    const std::vector<PanelQuestionSprite>& questionSprites() const { return matching_.questionSprites; }
    const AnswerMatching& matching() const { return matching_; }
    // `exercise`, or the settings' default when none was given.
    std::string ExerciseName() const;

    // A scene handler's choice of exercise: `sets[idx]` to `quiz`, scored as `prefix` + (idx + 1).
    // An index out of range or no quiz is a log line under `who`, and the quiz keeps what it had.
    static bool Choose(AnswerMatchingQuiz* quiz, const std::vector<QuizDragDropAttr>& sets, int idx, const std::string& prefix,
                       const std::string& who);

    // The graph's operations under `typeName`, on the scenario's own subclass T.
    template <class T>
    static void RegisterAs(engine::OperationRegistry& registry, const char* typeName);

protected:
    void OnEnable() override;

private:
    void End();
    void PlayVerdict(bool right);

    AnswerMatching matching_;
    VerdictGate gate_;
    bool ended_ = false;
};

}  // namespace ward

#include "engine/fsm/OperationRegistry.h"

namespace ward {

template <class T>
void AnswerMatchingQuiz::RegisterAs(engine::OperationRegistry& registry, const char* typeName) {
    registry.Type<T>(typeName).Op("Show", &T::Show).Offers(10).Op("OnBtnContinue", &T::OnBtnContinue);
}

}  // namespace ward
