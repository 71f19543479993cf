/*
 * Runs one matching set from the moment it is shown to its verdict. OnEnable clears the last run,
 * hands templates, grids and drag handlers to matching_, and has it build the cards from quizAttr,
 * which must be set beforehand. Drops go through matching_, which also knows whether all cards are
 * filled and right; Continue asks it for the verdict. Right answers, a second miss and a refused
 * set all finish in End, which reports to the story and removes the cards.
 */
#include "game/scenarios/ns2a/NS2A_QuizDragDropAns.h"

#include <algorithm>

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

void NS2A_QuizDragDropAns::Show() { gameObject().SetActive(true); }

namespace {

void Preset(Enums::PresetDialogType type, engine::Callback then) {
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController()) dialog->SetupAndPlayDialog(type, std::move(then));
}

void Send(Enums::FlowEvent e) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(e);
}

}  // namespace

std::string NS2A_QuizDragDropAns::ExerciseName() const {
    // The name is what the score is booked under, so two sets shown through this one panel stay
    // apart only if exercise differs between them.
    return exercise.empty() ? "NS2A_QuizDragDropAns" : exercise;
}

void NS2A_QuizDragDropAns::OnEnable() {
    // The same object serves several sets, so the gate, the end mark and the count of misses must
    // start afresh at each showing.
    gate_.Reset();
    ended_ = false;
    attempt = 0;
    if (btnContinue) btnContinue->SetIsEnabled(false);
    matching_.questionTemplate = questionCardTemplate;
    matching_.answerTemplate = answerCardTemplate;
    matching_.gridQuestion = gridQuestion;
    matching_.gridAnswer = gridAnswer;
    AnswerMatching::Handlers handlers;
    handlers.dragStart = [this](engine::GameObject* c) { OnAnsDragStart(c); };
    handlers.dragEnd = [this](engine::GameObject* c) { OnAnsDragEnd(c); };
    handlers.drop = [this](engine::GameObject* q, engine::GameObject* a) { OnAnsDrop(q, a); };
    // The set is tested first, so Build is not reached without one. built therefore implies a set,
    // and the heading below can be read without another test.
    bool built = quizAttr && matching_.Build(engine(), *quizAttr, this, std::move(handlers));
    if (!quizAttr) engine::Log::Error("{}: shown before QuizAttrSet; nothing to match", DebugName());
    // Sent before a refused set is dealt with, so the story gets NextAction ahead of ActionDone on
    // either path.
    Send(Enums::FlowEvent::NextAction);
    if (!built) {
        // Refused: counted as offered and missed, and the story goes on.
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(ExerciseName(), false);
        End();
        return;
    }
    if (lblHeading) lblHeading->SetText(quizAttr->heading);
}

void NS2A_QuizDragDropAns::OnAnsDragStart(engine::GameObject* itm) { matching_.DragStart(itm); }
void NS2A_QuizDragDropAns::OnAnsDragEnd(engine::GameObject* itm) { matching_.DragEnd(itm); }

void NS2A_QuizDragDropAns::OnAnsDrop(engine::GameObject* dropItm, engine::GameObject* dragItm) {
    if (!gate_.Open() || ended_) return;
    // A drop that matching_ refuses leaves the Continue button as it was.
    if (!matching_.Drop(dropItm, dragItm)) return;
    if (btnContinue) btnContinue->SetIsEnabled(matching_.AllAssigned());
}

void NS2A_QuizDragDropAns::OnBtnContinue() {
    // The story graph can call this as an operation without the button, so being enabled is not
    // enough and the cards are checked again.
    if (!gate_.Open() || ended_ || !matching_.AllAssigned()) return;
    if (btnContinue) btnContinue->SetIsEnabled(false);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    bool right = matching_.AllRight();
    // Each Continue is scored, so a miss followed by a right try reports false and then true under
    // the same name.
    if (flow) flow->ScoreExercise(ExerciseName(), right);
    if (right) {
        gate_.Final();
        Preset(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS2A_QuizDragDropAns::OnCorrectDialogDismiss));
        return;
    }
    attempt += 1;
    if (attempt == 1) {
        Preset(Enums::PresetDialogType::PleaseTryAgain, {});
        // The gate stays open after the first miss, so answers can be placed again while the line
        // plays. Clearing the cards keeps Continue off until all of them are filled anew.
        ResetAttrs();
    } else {
        gate_.Final();
        Preset(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS2A_QuizDragDropAns::OnWrongDialogDismiss));
    }
}

void NS2A_QuizDragDropAns::ResetAttrs() {
    matching_.ResetCards();
    if (btnContinue) btnContinue->SetIsEnabled(false);
}

// A first miss leaves 5 and a second leaves 0; a set matched at the first Continue keeps 10.
int NS2A_QuizDragDropAns::EvalScore() const { return std::max(0, 10 - 5 * attempt); }

void NS2A_QuizDragDropAns::OnCorrectDialogDismiss() { End(); }
void NS2A_QuizDragDropAns::OnWrongDialogDismiss() { End(); }

void NS2A_QuizDragDropAns::End() {
    if (ended_) return;
    ended_ = true;
    engine::Log::Info("{}: \"{}\" earned {} of 10", DebugName(), quizAttr ? quizAttr->heading : "", EvalScore());
    // ActionDone goes out while the cards still exist and the object is still active; ended_ is
    // already set, so a call back into End does nothing.
    Send(Enums::FlowEvent::ActionDone);
    removeList();
    gameObject().SetActive(false);
}

void NS2A_QuizDragDropAns::removeList() { matching_.Remove(); }

void NS2A_QuizDragDropAns::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2A_QuizDragDropAns;
    registry.Type<Q>("NS2A_QuizDragDropAns").Op("Show", &Q::Show).Offers(10).Op("OnBtnContinue", &Q::OnBtnContinue);
}

}  // namespace ward
