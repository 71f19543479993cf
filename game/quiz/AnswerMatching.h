#pragma once
// The cards of an answer-matching exercise: question cards and answer cards made from a
// QuizDragDropAttr for one showing, answer cards raised while dragged, which answer lies on
// which question card, and the clean-up when the exercise ends. Scoring, verdicts and the
// continue button stay with the exercise, whose rules differ by scenario.
//
// A question card template has a Sprite on its root, a DropSurface, and two labels "Lbl" (the
// question) and "LblStatus" (the answer dropped on it). An answer card template has a
// DragDropItem and a label. The cards are named Question0.. and Answer0.. in their grids.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/quiz/PanelQuestionSprite.h"
#include "game/quiz/QuizDragDropAttr.h"

namespace engine {
class Engine;
class GameObject;
class Grid;
class Object;
}  // namespace engine

namespace ward {

class AnswerMatching {
public:
    // What a scenario decides about its cards.
    struct Rules {
        int dragDepth = 5;                 // depth steps a dragged card is drawn above the others
        bool answerOnSeveralCards = true;  // one answer card may be dropped on more than one question
    };
    // What the cards report to the exercise.
    struct Handlers {
        std::function<void(engine::GameObject*)> dragStart, dragEnd;
        std::function<void(engine::GameObject* questionCard, engine::GameObject* answerCard)> drop;
    };

    Rules rules;
    std::string questionTemplate, answerTemplate;
    engine::Handle<engine::Grid> gridQuestion, gridAnswer;
    std::vector<PanelQuestionSprite> questionSprites;  // one per question card, in question order

    // Makes the cards of `attr` in the two grids, the cards of an earlier showing removed first.
    // False (logged) when a grid or template is missing; `owner` ends the card subscriptions.
    bool Build(engine::Engine& engine, const QuizDragDropAttr& attr, engine::Object* owner, Handlers handlers);
    void DragStart(engine::GameObject* card);
    void DragEnd(engine::GameObject* card);
    // Lays the answer card's text on the question card. False (ignored) for cards not made by
    // this showing, or an answer already on another card when the rules forbid it.
    bool Drop(engine::GameObject* questionCard, engine::GameObject* answerCard);
    bool AllAssigned() const;
    // Every card holds its question's answer.
    bool AllRight() const;
    // Every card white with an empty status.
    void ResetCards();
    // Unsubscribes and destroys every card, and empties questionSprites.
    void Remove();

    int QuestionIndex(const engine::GameObject* card) const;
    int AnswerIndex(const engine::GameObject* card) const;
    int questionCount() const { return static_cast<int>(questionCards_.size()); }
    int answerCount() const { return static_cast<int>(answerCards_.size()); }

private:
    QuizDragDropAttr attr_;
    std::vector<engine::Handle<engine::GameObject>> questionCards_, answerCards_;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace ward
