/*
 * Records the order in which items are tapped and judges it once all are picked. SelectItem marks
 * the item, stores its index in the next slot and shows its line; dismissing the line leads to
 * Eval, which compares the slots with answers, scores the try and reports to the graph. The lists
 * selected and selected_indexes run parallel to the grid's size, and Size keeps them so. The
 * verdict gate decides whether a tap counts.
 */
#include "game/scenarios/ns5a/NS5A_PIC_Manager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Widget.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

namespace {
constexpr engine::Color kPicked{0.3f, 0.85f, 0.35f, 1};
}

// Without a grid the count is 0, so SelectItem refuses every index.
int NS5A_PIC_Manager::itemCount() const { return grid ? static_cast<int>(grid->GetChildList().size()) : 0; }

// Both lists follow the grid's items, whatever the number of lines.
void NS5A_PIC_Manager::Size() {
    auto n = static_cast<std::size_t>(itemCount());
    // Unchanged sizes keep the picks made so far; a changed item count throws them all away,
    // because old slots would no longer fit the grid.
    if (selected.size() == n && selected_indexes.size() == n) return;
    selected.assign(n, false);
    selected_indexes.assign(n, -1);
    sequence = 0;
}

void NS5A_PIC_Manager::Start() {
    if (!grid) engine::Log::Error("{}: no grid of items is set", DebugName());
    Size();
    // Paint marks a pick through the widget's color, so the button's own state colors are turned
    // off.
    if (grid)
        for (engine::GameObject* item : grid->GetChildList())
            if (auto* b = item->GetComponent<engine::Button>()) b->stateColors = false;
}

void NS5A_PIC_Manager::OnEnable() { gate_.Reset(); }

void NS5A_PIC_Manager::ShowOrdering(std::string exercise) {
    exercise_ = std::move(exercise);
    gate_.Reset();
    // The selection is emptied before the object is shown, so no item appears green from an
    // earlier round.
    ClearSelection();
    gameObject().SetActive(true);
}

void NS5A_PIC_Manager::SelectItem(int index) {
    if (index < 0 || index >= itemCount()) return;
    if (!gate_.Open()) return;
    Size();
    std::string line = kNoLine;
    if (index < static_cast<int>(PICSLC_msg.size())) line = PICSLC_msg[static_cast<std::size_t>(index)];
    else engine::Log::Warn("{}: item {} has no line ({} lines)", DebugName(), index, PICSLC_msg.size());
    auto at = static_cast<std::size_t>(index);
    // A second tap on a picked item shows its line again but takes no new slot.
    if (!selected[at]) {
        Paint(index, true);
        selected[at] = true;
        selected_indexes[static_cast<std::size_t>(sequence)] = index;
        // The sequence stops at the last slot and so stays a valid index. With three items tapped
        // as 2, 0, 1 the slots become {2, 0, 1} and sequence goes 0, 1, 2, 2.
        if (sequence < static_cast<int>(selected_indexes.size()) - 1) sequence += 1;
    }
    // The line shows first; the order is judged when it is dismissed, so no tap judges twice.
    bool all = std::all_of(selected.begin(), selected.end(), [](bool b) { return b; });
    engine::Callback then = engine::Callback::Of(this, &NS5A_PIC_Manager::Eval);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->attemptLog().Dialog(engine().clock().time(), "Player", line);
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    // With no dialog to dismiss, the order is judged at once.
    if (!dialog) {
        Eval();
        return;
    }
    // Eval is the callback after every line, but it returns early while an item is unpicked. The
    // pick that completes the set goes through the gate's Hold.
    dialog->SetupAndPlayDialog(Enums::DialogPortrait::Player, false, false, line, all ? gate_.Hold(this, then) : then, {});
}

void NS5A_PIC_Manager::Eval() {
    Size();
    if (selected.empty() || !std::all_of(selected.begin(), selected.end(), [](bool b) { return b; })) return;
    bool right = true;
    // A slot beyond the end of answers counts as wrong. With answers {2, 0, 1}, the order {2, 1,
    // 0} fails at the second slot.
    for (std::size_t i = 0; i < selected_indexes.size(); ++i)
        if (selected_indexes[i] != -1 && (i >= answers.size() || selected_indexes[i] != answers[i])) right = false;
    points = right ? 10 : 0;
    // The verdict is already in right, so the picks can be cleared before the graph is told.
    ClearSelection();
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    // Stays 0 when no exercise is named, which makes the verdict final even if it is wrong.
    int left = 0;
    if (exercise_.empty()) engine::Log::Error("{}: shown without ShowOrdering(exercise); the try is not scored", DebugName());
    else left = flow->ScoreExercise(exercise_, right);
    // Answered, or no try left: later taps judge nothing until it is shown again.
    if (right || left == 0) gate_.Final();
    // Here points just selects the callback; the try itself was scored by ScoreExercise.
    if (points != 0) flow->CorrectAnswerCallback();
    else flow->WrongAnswerCallback();
}

void NS5A_PIC_Manager::ClearSelection() {
    Size();
    for (int i = 0; i < itemCount(); ++i) Paint(i, false);
    std::fill(selected.begin(), selected.end(), false);
    std::fill(selected_indexes.begin(), selected_indexes.end(), -1);
    sequence = 0;
}

void NS5A_PIC_Manager::CheckChance() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->NextActionCallback();
}

void NS5A_PIC_Manager::Paint(int index, bool picked) {
    if (!grid) return;
    auto items = grid->GetChildList();
    // The child list is read afresh, so the index is checked against the grid as it is now.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (auto* w = items[static_cast<std::size_t>(index)]->GetComponent<engine::Widget>())
        w->SetColor(picked ? kPicked : engine::Color::White());
}

void NS5A_PICSLC::Click() {
    if (!pic_mgr) {
        engine::Log::Error("{}: no ordering exercise is set; the tap is ignored", DebugName());
        return;
    }
    pic_mgr->SelectItem(index);
}

void NS5A_PIC_Manager::RegisterOperations(engine::OperationRegistry& registry) {
    using M = NS5A_PIC_Manager;
    registry.Type<M>("NS5A_PIC_Manager")
        .Op("ShowOrdering", &M::ShowOrdering).OffersOncePer(10, 0)
        .Op("SelectItem", &M::SelectItem)
        .Op("CheckChance", &M::CheckChance);
    // Registering the manager brings its item type along, so callers need one call for both.
    NS5A_PICSLC::RegisterOperations(registry);
}

void NS5A_PICSLC::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS5A_PICSLC>("NS5A_PICSLC").Op("Click", &NS5A_PICSLC::Click);
}

}  // namespace ward
