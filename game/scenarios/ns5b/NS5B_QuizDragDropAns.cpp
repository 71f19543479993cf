/*
 * Runs one answer-matching quiz each time its panel is enabled. OnEnable clears the state and has
 * matching_ build the cards; drags and drops come back through the three handlers, and a drop that
 * is taken enables Continue. OnBtnContinue judges and scores the cards, then either ends the quiz
 * or allows one more try. Both the verdict dialogs and the refusal path finish in End, which
 * removes the cards and reports the action done.
 */
#include "game/scenarios/ns5b/NS5B_QuizDragDropAns.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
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

void NS5B_QuizDragDropAns::Show() { gameObject().SetActive(true); }

std::string NS5B_QuizDragDropAns::ExerciseName() const {
    return quizName.empty() ? std::string("NS5B_QuizDragDropAns") : quizName;
}

void NS5B_QuizDragDropAns::OnEnable() {
    // The same panel serves several quizzes, so what the last one left in the gate, the end flag
    // and the count is cleared at each showing.
    gate_.Reset();
    ended_ = false;
    attempt = 0;
    if (btnContinue) btnContinue->SetIsEnabled(false);
    matching_.questionTemplate = questionCardTemplate;
    matching_.answerTemplate = answerCardTemplate;
    matching_.gridQuestion = gridQuestion;
    matching_.gridAnswer = gridAnswer;
    matching_.rules.dragDepth = 5;
    // Each answer fits one card: one already lying on another card is not taken again.
    matching_.rules.answerOnSeveralCards = false;
    AnswerMatching::Handlers handlers;
    handlers.dragStart = [this](engine::GameObject* c) { OnAnsDragStart(c); };
    handlers.dragEnd = [this](engine::GameObject* c) { OnAnsDragEnd(c); };
    handlers.drop = [this](engine::GameObject* q, engine::GameObject* a) { OnAnsDrop(q, a); };
    if (!quizAttr) engine::Log::Error("{}: shown before QuizAttrSet; nothing to match", DebugName());
    // The tests run left to right, so Build is reached only with a quiz that has at least one
    // question.
    bool built = quizAttr && !quizAttr->questions.empty() && matching_.Build(engine(), *quizAttr, this, std::move(handlers));
    if (!built) {
        // Refused: counted as offered and missed, and the story goes on.
        engine::Log::Error("{}: the quiz \"{}\" cannot be shown; counted as missed", DebugName(),
                           quizAttr ? quizAttr->heading : "");
        gate_.Final();
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(ExerciseName(), false);
        End();
        return;
    }
    if (lblHeading) lblHeading->SetText(quizAttr->heading);
}

void NS5B_QuizDragDropAns::OnAnsDragStart(engine::GameObject* itm) { matching_.DragStart(itm); }
void NS5B_QuizDragDropAns::OnAnsDragEnd(engine::GameObject* itm) { matching_.DragEnd(itm); }

void NS5B_QuizDragDropAns::OnAnsDrop(engine::GameObject* dropItm, engine::GameObject* dragItm) {
    if (!gate_.Open() || ended_) return;
    // A refused drop leaves Continue as it was.
    if (!matching_.Drop(dropItm, dragItm)) return;
    if (btnContinue) btnContinue->SetIsEnabled(true);
}

void NS5B_QuizDragDropAns::ResetCards() {
    matching_.ResetCards();
    // A reset card holds no answer: the label says so, and so does the index compared.
    for (PanelQuestionSprite& s : matching_.questionSprites)
        s.selectedAnsIdx(-1);
}

void NS5B_QuizDragDropAns::OnBtnContinue() {
    if (!gate_.Open() || ended_) return;
    if (btnContinue) btnContinue->SetIsEnabled(false);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // Read the verdict before ResetCards below, which clears the answers it is judged on.
    bool right = matching_.AllRight();
    // Scored now, so the points and the total are in before the end step's ActionDone.
    if (flow) flow->ScoreExercise(ExerciseName(), right);
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    ResetCards();
    if (right) {
        gate_.Final();
        // End is the dialog's callback, so the panel stays up until the dialog calls it; with no
        // dialog End runs at once and the story does not stall.
        if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS5B_QuizDragDropAns::End));
        else End();
        return;
    }
    // The first wrong Continue makes this 1 and goes on to the try-again line; the second makes it
    // 2 and ends the quiz.
    attempt += 1;
    if (attempt > 1) {
        gate_.Final();
        if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS5B_QuizDragDropAns::End));
        else End();
        return;
    }
    if (flow) flow->attemptLog().Dialog(engine().clock().time(), "Nurse", kTryAgain);
    if (dialog) dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false, kTryAgain, gate_.Hold(this), {});
}

void NS5B_QuizDragDropAns::End() {
    // ended_ lets one call through per showing, so ActionDoneCallback is not sent twice for the
    // same quiz.
    if (ended_) return;
    ended_ = true;
    engine::Log::Info("{}: \"{}\" ended after {} wrong submission(s)", DebugName(), quizAttr ? quizAttr->heading : "", attempt);
    matching_.Remove();
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS5B_QuizDragDropAns::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS5B_QuizDragDropAns;
    registry.Type<Q>("NS5B_QuizDragDropAns").Op("Show", &Q::Show).Offers(10).Op("OnBtnContinue", &Q::OnBtnContinue);
}

}  // namespace ward
