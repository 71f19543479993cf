/*
 * Carries a matching exercise through one showing, from building its cards to telling the scenario
 * flow that it is over. QuizAttrSet or Choose must supply the contents before Show; activation
 * then runs OnEnable, which clears the state of the last showing and builds the cards. Drops go to
 * matching_, which decides whether they count, and OnBtnContinue scores the result and either
 * clears the cards for a second try or hands over to PlayVerdict. End closes the showing, and
 * ended_ makes sure it does so once.
 */
#include "game/quiz/AnswerMatchingQuiz.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

namespace {

void Send(Enums::FlowEvent e) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(e);
}

DialogControl* Dialog() { return ManagerCenter::controllerManager().dialogController(); }

}  // namespace

// Cards on show are not rebuilt; the new contents reach the grids at the next OnEnable, while
// ExerciseName gives the new name at once. Leaving out the name clears the earlier one, so tries
// fall under settings.defaultExercise.
void AnswerMatchingQuiz::QuizAttrSet(QuizDragDropAttr attr, std::string name) {
    quizAttr = std::move(attr);
    exercise = std::move(name);
}

bool AnswerMatchingQuiz::Choose(AnswerMatchingQuiz* quiz, const std::vector<QuizDragDropAttr>& sets, int idx,
                                const std::string& prefix, const std::string& who) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= sets.size()) {
        engine::Log::Error("{}: no answer-matching exercise {} (there are {}); the one set before stays", who, idx, sets.size());
        return false;
    }
    if (!quiz) {
        engine::Log::Error("{}: no answer-matching panel; exercise {} not set", who, idx);
        return false;
    }
    quiz->QuizAttrSet(sets[static_cast<std::size_t>(idx)], prefix + std::to_string(idx + 1));
    return true;
}

void AnswerMatchingQuiz::Show() { gameObject().SetActive(true); }

std::string AnswerMatchingQuiz::ExerciseName() const { return exercise.empty() ? settings.defaultExercise : exercise; }

void AnswerMatchingQuiz::OnEnable() {
    gate_.Reset();
    ended_ = false;
    attempt = 0;
    if (btnContinue) btnContinue->SetIsEnabled(false);
    matching_.questionTemplate = questionCardTemplate;
    matching_.answerTemplate = answerCardTemplate;
    matching_.gridQuestion = gridQuestion;
    matching_.gridAnswer = gridAnswer;
    matching_.rules.dragDepth = 5;
    matching_.rules.answerOnSeveralCards = settings.answerOnSeveralCards;
    AnswerMatching::Handlers handlers;
    // The lambdas hold a bare this; Build is given this object as owner, which ends the card
    // subscriptions.
    handlers.dragStart = [this](engine::GameObject* c) { OnAnsDragStart(c); };
    handlers.dragEnd = [this](engine::GameObject* c) { OnAnsDragEnd(c); };
    handlers.drop = [this](engine::GameObject* q, engine::GameObject* a) { OnAnsDrop(q, a); };
    if (!quizAttr) engine::Log::Error("{}: shown before QuizAttrSet; nothing to match", DebugName());
    // No question cards would leave Continue waiting for ever.
    bool built = quizAttr && !quizAttr->questions.empty() && matching_.Build(engine(), *quizAttr, this, std::move(handlers));
    // Sent even when nothing was built, and ahead of End, so the flow gets NextAction before
    // ActionDone in a refused showing too.
    if (settings.nextActionOnShow) Send(Enums::FlowEvent::NextAction);
    if (!built) {
        // Refused: counted as offered and missed, and the story goes on.
        engine::Log::Error("{}: the exercise \"{}\" cannot be shown; counted as missed", DebugName(),
                           quizAttr ? quizAttr->heading : "");
        gate_.Final();
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(ExerciseName(), false);
        End();
        return;
    }
    if (lblHeading) lblHeading->SetText(quizAttr->heading);
}

void AnswerMatchingQuiz::OnAnsDragStart(engine::GameObject* itm) { matching_.DragStart(itm); }
void AnswerMatchingQuiz::OnAnsDragEnd(engine::GameObject* itm) { matching_.DragEnd(itm); }

void AnswerMatchingQuiz::OnAnsDrop(engine::GameObject* dropItm, engine::GameObject* dragItm) {
    if (!gate_.Open() || ended_) return;
    if (!matching_.Drop(dropItm, dragItm)) return;
    if (btnContinue) btnContinue->SetIsEnabled(settings.continueAfterAnyDrop || matching_.AllAssigned());
}

void AnswerMatchingQuiz::OnBtnContinue() {
    if (!gate_.Open() || ended_) return;
    // The graph can run this operation without the button, so the button's condition is tested
    // here again.
    if (!settings.continueAfterAnyDrop && !matching_.AllAssigned()) return;
    if (btnContinue) btnContinue->SetIsEnabled(false);
    // Read before ResetAttrs can run, because clearing the cards takes away the answers being
    // judged.
    bool right = matching_.AllRight();
    // Scored now, so the points and the total are in before the end step's ActionDone.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(ExerciseName(), right);
    if (settings.clearOnEveryVerdict) ResetAttrs();
    // The first wrong Continue makes attempt 1 and the student tries again; the second makes it 2
    // and the verdict is final. A right one leaves attempt alone, so being right on the second try
    // ends with 1.
    if (!right) attempt += 1;
    if (right || attempt > 1) {
        PlayVerdict(right);
        return;
    }
    ResetAttrs();
    DialogControl* dialog = Dialog();
    if (settings.tryAgainLine.empty()) {
        if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::PleaseTryAgain, engine::Callback());
        return;
    }
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager())
        flow->attemptLog().Dialog(engine().clock().time(), "Nurse", settings.tryAgainLine);
    // Hold is called only when there is a dialog to close; otherwise the gate would wait for a
    // dismissal that never comes.
    if (dialog) dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false, settings.tryAgainLine, gate_.Hold(this), {});
}

// A final verdict: nothing is taken until the end step, which runs when its line is closed.
void AnswerMatchingQuiz::PlayVerdict(bool right) {
    gate_.Final();
    DialogControl* dialog = Dialog();
    // Without a dialog no dismissal would call End, and the exercise would stay up with its gate
    // shut.
    if (!dialog) {
        End();
        return;
    }
    if (right)
        dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer,
                                   engine::Callback::Of(this, &AnswerMatchingQuiz::OnCorrectDialogDismiss));
    else
        dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer,
                                   engine::Callback::Of(this, &AnswerMatchingQuiz::OnWrongDialogDismiss));
}

void AnswerMatchingQuiz::ResetAttrs() {
    matching_.ResetCards();
    // A reset card holds no answer: the label says so, and so does the index compared.
    for (PanelQuestionSprite& s : matching_.questionSprites) s.selectedAnsIdx(-1);
    if (btnContinue) btnContinue->SetIsEnabled(false);
}

// Gives 10, 5 and 0 for attempt 0, 1 and 2; max keeps it from going below zero.
int AnswerMatchingQuiz::EvalScore() const { return std::max(0, 10 - 5 * attempt); }

void AnswerMatchingQuiz::OnCorrectDialogDismiss() { End(); }
void AnswerMatchingQuiz::OnWrongDialogDismiss() { End(); }

void AnswerMatchingQuiz::End() {
    if (ended_) return;
    // Set before the events and the hiding, so a call that comes back into End on the way does
    // nothing.
    ended_ = true;
    engine::Log::Info("{}: \"{}\" earned {} of 10", DebugName(), quizAttr ? quizAttr->heading : "", EvalScore());
    if (settings.actionDoneBeforeClosing) Send(Enums::FlowEvent::ActionDone);
    removeList();
    gameObject().SetActive(false);
    // Kept as the last step, because showing the exercise again from here runs OnEnable, and
    // nothing after it may touch the new cards.
    if (!settings.actionDoneBeforeClosing) Send(Enums::FlowEvent::ActionDone);
}

void AnswerMatchingQuiz::removeList() { matching_.Remove(); }

}  // namespace ward
