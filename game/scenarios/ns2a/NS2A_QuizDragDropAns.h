#pragma once
// The peptic ulcer scenario's answer matching: Continue once every card holds an answer, one
// answer on as many cards as it fits, the preset try-again line after a first wrong Continue
// (the cards cleared at once), and NextAction as it shows. Each set is scored under the name
// the scene handler gives it.
#include "game/quiz/AnswerMatchingQuiz.h"

namespace ward {

class NS2A_QuizDragDropAns : public AnswerMatchingQuiz {
public:
    NS2A_QuizDragDropAns() {
        settings.defaultExercise = "NS2A_QuizDragDropAns";
        settings.nextActionOnShow = true;
        settings.actionDoneBeforeClosing = true;
        questionCardTemplate = "Prefabs/NS2A_QuestionCard";
        answerCardTemplate = "Prefabs/NS2A_AnswerCard";
    }

    static void RegisterOperations(engine::OperationRegistry& registry) {
        RegisterAs<NS2A_QuizDragDropAns>(registry, "NS2A_QuizDragDropAns");
    }
};

}  // namespace ward
