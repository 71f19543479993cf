/*
 * Runs a question whose buttons sit in a grid: a tap becomes a cell position, is compared with the
 * right one and is scored, logged and answered with a dialog line. Closing that line carries the
 * question on. The right answer's line leads to OnQuizDone, a wrong answer's to
 * OnWrongDialogDismiss, which lets a first miss pass and ends the question after that. OnQuizDone
 * then books the score, tells the flow and hides the object.
 */
#include "game/quiz/QuizBtnGridControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

void QuizBtnGridControl::Awake() {
    grid = gameObject().GetComponentInChildren<engine::Grid>(true);
    if (!grid) {
        engine::Log::Error("{}: no grid among its children; the question has no buttons", DebugName());
        return;
    }
    for (engine::Button* b : grid->gameObject().GetComponentsInChildren<engine::Button>(true))
        b->AddOnClick(engine::Callback::Of(this, &QuizBtnGridControl::OnBtnClick, b));
}

void QuizBtnGridControl::OnBtnClick(engine::Button* btn) {
    if (!verdict_.Open() || !grid || !btn) return;
    // The grid cell holding the button: the button's object or its ancestor just below the grid.
    engine::GameObject* cell = &btn->gameObject();
    while (cell && cell->parent() != &grid->gameObject()) cell = cell->parent();
    // If the climb ran off the top, cell is null and is not found among the grid's children.
    std::vector<engine::GameObject*> order = grid->GetChildList();
    auto at = std::find(order.begin(), order.end(), cell);
    if (at == order.end()) {
        engine::Log::Error("{}: {} is not a button of the grid; tap ignored", DebugName(), btn->gameObject().Path());
        return;
    }
    int i = static_cast<int>(at - order.begin());
    bool right = i == correctIdx;
    // Counting starts only here, so a tap that matched no cell costs no try.
    ++attempt;
    if (right) ++correctCount;
    // A miss followed by a right tap leaves 0 + 5 = 5 here.
    earned_ += tries_.Try(right);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) flow->attemptLog().ExerciseTry(engine().clock().time(), gameObject().name(), tries_.tries(), right);
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (right) {
        verdict_.Final();
        if (dialog)
            dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer,
                                       engine::Callback::Of(this, &QuizBtnGridControl::OnQuizDone));
        return;
    }
    engine::Callback dismissed = engine::Callback::Of(this, &QuizBtnGridControl::OnWrongDialogDismiss);
    // With a try left, the gate wraps the callback so that closing the line lets taps through
    // again; otherwise the gate stays shut until OnQuizDone resets it.
    if (tries_.AnotherTry()) dismissed = verdict_.Hold(this, dismissed);
    else verdict_.Final();
    if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, dismissed);
}

void QuizBtnGridControl::OnWrongDialogDismiss() {
    // The tap was counted before its line played: at 1 the question stays up, at 2 it ends.
    if (attempt > 1) OnQuizDone();
}

void QuizBtnGridControl::OnQuizDone() {
    // The score goes in before the event, so whatever ActionDone sets off already finds it
    // counted.
    EvalScore();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
    verdict_.Reset();
}

// What the right tap earned by the try rule (10, 5 or 0); the 10 are offered once.
void QuizBtnGridControl::EvalScore() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
        flow->AddCurrentScore(earned_);
        // Cleared once added, so another EvalScore call, which a graph can make, does not add it
        // twice.
        earned_ = 0;
        if (int offer = tries_.TakeOffer()) flow->AddTotalScore(offer);
    }
}

void QuizBtnGridControl::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<QuizBtnGridControl>("QuizBtnGridControl")
        .Op("OnWrongDialogDismiss", &QuizBtnGridControl::OnWrongDialogDismiss)
        .Op("OnQuizDone", &QuizBtnGridControl::OnQuizDone).Offers(10)
        .Op("EvalScore", &QuizBtnGridControl::EvalScore).Offers(10);
}

}  // namespace ward
