#pragma once
// Turns requests of the flow manager and the menus into panel operations: dialog lines with
// the standard next and back actions, the case notes from the case-note document, quizzes
// from the quiz document on the panel of their kind (with or without the retry-and-score
// flow), and pop-ups. A plain manager, and a callback target for the panels it drives.
#include <string>

#include "engine/scene/Callback.h"
#include "engine/scene/Object.h"
#include "game/core/Enums.h"
#include "game/flow/TryRule.h"
#include "game/flow/VerdictGate.h"

namespace ward {

class UIManager : public engine::Object {
public:
    int activeQuizType = -1;  // the QuizType of the open quiz panel, -1 when none
    int quizScore = 0;        // points the full-flow quiz in progress can still earn
    std::string activeQuizHint;

    void ShowDialog(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& displayText);
    void SetupCaseNote(int noteId);

    void ShowQuiz(int id, bool withFullFlow);
    void ShowQuiz(int id, engine::Callback correctCallback, engine::Callback wrongCallback);
    void CloseQuiz();

    // The full flow's steps, given to the quiz panels as callbacks.
    void quizFlowCorrectCallback();
    void quizFlowWrongCallback();
    void quizFlowRationaleCallback();
    void quizFlowCloseCallback();

    void ShowPopMsg(const std::string& msg, engine::Callback callback);
    void ShowPopMsg(const std::string& msg, const std::string& textButton, engine::Callback callback);
    // The single-button pop-up, as ShowPopMsg(msg, callback).
    void ShowConfirmation(const std::string& msg, engine::Callback callback);
    // The end-of-scenario summary panel, set up and shown.
    void ShowSummary();

    std::string DebugName() const override { return "UIManager"; }

private:
    // A quiz the panel could not show: logged, offered and missed, and the graph goes on.
    void QuizMissed(int id);

    TryRule quizTries_;
    // Final once a full-flow quiz has its last verdict (right, or wrong with no points left):
    // a submit while the reply line shows must not play another reply or cost more points.
    // The retry line has no callback, so it does not hold the quiz.
    VerdictGate verdict_;
    bool fullFlow_ = false;
    int activeQuizId_ = 0;
};

}  // namespace ward
