/*
 * Judges items dropped on one area, one at a time, until all right items are in or a second wrong
 * one arrives. Awake numbers the grid's children and subscribes to the drop area; from then on
 * OnItmDrop does the work and keeps its progress in isDragged, correctCount and attempt. A final
 * verdict shuts the gate and plays a line, and the callback of that line leads to ActionDone,
 * which tells the story and hides the exercise.
 */
#include "game/scenarios/ns2a/NS2A_QuizDragDrop.h"

#include <algorithm>
#include <set>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

void NS2A_QuizDragDrop::Show() { gameObject().SetActive(true); }

namespace {

// What follows a verdict is run by the dialog through this callback, not on return from here; an
// empty one means that nothing follows the line.
void Preset(Enums::PresetDialogType type, engine::Callback then) {
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController()) dialog->SetupAndPlayDialog(type, std::move(then));
}

}  // namespace

void NS2A_QuizDragDrop::Awake() {
    grid = gameObject().GetComponentInChildren<engine::Grid>(true);
    if (!grid) {
        engine::Log::Error("{}: no grid among its children; the exercise has no items", DebugName());
    } else {
        // The order of the children fixes the indexes used by correctIdxs, counted from 0, so
        // moving a card in the grid changes which answers are right.
        for (engine::GameObject* child : grid->gameObject().children()) items_.emplace_back(child);
    }
    isDragged.assign(items_.size(), false);
    engine::DropSurface* surface = dropArea ? dropArea->GetComponent<engine::DropSurface>() : nullptr;
    if (!surface) engine::Log::Error("{}: the drop area takes no drops; the exercise cannot end", DebugName());
    else surface->dropped.Subscribe(this, &NS2A_QuizDragDrop::OnItmDrop);
    // A bad index is logged but stays in the list. RightItems passes over it, so it does not raise
    // the number of items needed.
    for (int i : correctIdxs)
        if (i < 0 || i >= static_cast<int>(items_.size())) engine::Log::Error("{}: right item {} is not an item of the grid; left out", DebugName(), i);
}

void NS2A_QuizDragDrop::OnDestroy() {
    if (engine::DropSurface* surface = dropArea ? dropArea->GetComponent<engine::DropSurface>() : nullptr)
        surface->dropped.Unsubscribe(this, &NS2A_QuizDragDrop::OnItmDrop);
}

bool NS2A_QuizDragDrop::EvalAns(int curIdx) const {
    return std::find(correctIdxs.begin(), correctIdxs.end(), curIdx) != correctIdxs.end();
}

int NS2A_QuizDragDrop::RightItems() const {
    // With six items and correctIdxs {0, 2, 2, 9}, the 2 counts once and the 9 not at all, so two
    // right drops complete the exercise.
    std::set<int> distinct;
    for (int i : correctIdxs)
        if (i >= 0 && i < static_cast<int>(items_.size())) distinct.insert(i);
    return static_cast<int>(distinct.size());
}

void NS2A_QuizDragDrop::OnItmDrop(engine::GameObject* /*dropItm*/, engine::GameObject* dragItm) {
    if (!gate_.Open() || ended_) return;
    int i = -1;
    for (std::size_t k = 0; k < items_.size(); ++k)
        if (dragItm && items_[k].Get() == dragItm) i = static_cast<int>(k);
    if (i < 0) return;  // not one of the items
    // An item is judged once: dropping the same wrong card again neither costs points nor uses up
    // the second chance.
    if (isDragged[static_cast<std::size_t>(i)]) return;
    isDragged[static_cast<std::size_t>(i)] = true;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (EvalAns(i)) {
        correctCount += 1;
        if (auto* item = dragItm->GetComponent<engine::DragDropItem>()) item->SetEnabled(false);
        if (auto* sprite = dragItm->GetComponent<engine::Sprite>()) sprite->SetColor({0, 1, 0, 1});
        if (flow) flow->SendEvent(Enums::FlowEvent::CorrectAnswer);
    } else {
        attempt += 1;
        if (flow) flow->ScoreExercise(kExercise, false);
        if (attempt == 1) {
            Preset(Enums::PresetDialogType::PleaseTryAgain, {});
        } else {
            gate_.Final();
            Preset(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS2A_QuizDragDrop::OnWrongDialogDismiss));
        }
        if (flow) flow->SendEvent(Enums::FlowEvent::WrongAnswer);
        // After the second wrong item the dialog's callback ends the exercise, so the completion
        // check below must not play another line.
        if (!gate_.Open()) return;
    }
    if (correctCount >= RightItems()) {
        gate_.Final();
        if (flow) flow->ScoreExercise(kExercise, true);
        Preset(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS2A_QuizDragDrop::EvalAction));
    }
}

void NS2A_QuizDragDrop::EvalAction() { ActionDone(); }
void NS2A_QuizDragDrop::OnWrongDialogDismiss() { ActionDone(); }

void NS2A_QuizDragDrop::ActionDone() {
    if (ended_) return;
    // Set before the event goes out, so a call that comes back here while the event is handled
    // does nothing.
    ended_ = true;
    engine::Log::Info("{}: earned {} of 10", DebugName(), EvalScore());
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
}

// One wrong item leaves 5 and two leave 0. The result is only logged here; the story is told right
// or wrong through ScoreExercise.
int NS2A_QuizDragDrop::EvalScore() const { return std::max(0, 10 - 5 * attempt); }

void NS2A_QuizDragDrop::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2A_QuizDragDrop;
    registry.Type<Q>("NS2A_QuizDragDrop").Op("Show", &Q::Show).Offers(10);
}

}  // namespace ward
