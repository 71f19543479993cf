#pragma once
// The shock scenario's drag-the-answer quiz: Continue after any drop (a card left empty
// counts as wrong), each answer on one card only, every verdict clearing the cards, and the
// nurse's own try-again line after a first wrong Continue. Each quiz is scored under the name
// the scene handler gives it.
#include "game/quiz/AnswerMatchingQuiz.h"

namespace ward {

class NS5B_QuizDragDropAns : public AnswerMatchingQuiz {
public:
    static constexpr const char* kTryAgain = "Sorry, this is incorrect. Let's try again.";

    NS5B_QuizDragDropAns() {
        settings.defaultExercise = "NS5B_QuizDragDropAns";
        settings.continueAfterAnyDrop = true;
        settings.answerOnSeveralCards = false;
        settings.tryAgainLine = kTryAgain;
        settings.clearOnEveryVerdict = true;
        questionCardTemplate = "Prefabs/NS5B_QuestionCard";
        answerCardTemplate = "Prefabs/NS5B_AnswerCard";
    }

    static void RegisterOperations(engine::OperationRegistry& registry) {
        RegisterAs<NS5B_QuizDragDropAns>(registry, "NS5B_QuizDragDropAns");
    }
};

}  // namespace ward
