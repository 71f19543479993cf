/*
 * Shows the text of a dropped item in a dialog and ends the exercise once all items have been
 * dropped. SelectObject takes a drop, plays the text, raises OnDrop and marks the item; closing
 * the dialog comes back through DialogCallback, which looks at the marks.
 */
#include "game/quiz/DragDropDialog.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

void DragDropDialog::Start() { Prepare(); }

// Before the first frame, or at the first drop if that comes sooner.
void DragDropDialog::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    isSelected.assign(message.size(), false);
    // Two characters, backslash and n, shrink to one line break, so the search resumes one place
    // past it.
    for (std::string& m : message)
        for (std::size_t at = m.find("\\n"); at != std::string::npos; at = m.find("\\n", at + 1)) m.replace(at, 2, "\n");
}

void DragDropDialog::ShowDragDrop() { gameObject().SetActive(true); }
void DragDropDialog::CloseDragDrop() { gameObject().SetActive(false); }

void DragDropDialog::SelectObject(int number) {
    // The write to isSelected[i] below needs the marks sized, which Start may not have done yet.
    Prepare();
    if (number < 0 || number >= static_cast<int>(message.size())) {
        engine::Log::Error("Selected Object is out of range.");
        return;
    }
    auto i = static_cast<std::size_t>(number);
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::DialogPortrait::Player, false, false, message[i],
                                   engine::Callback::Of(this, &DragDropDialog::DialogCallback), engine::Callback());
    OnDrop.Raise(number);
    isSelected[i] = true;
}

// Gives false for an index outside the marks, which includes every index while isSelected is still
// empty.
bool DragDropDialog::IsItmSelected(int itmIdx) const {
    return itmIdx >= 0 && itmIdx < static_cast<int>(isSelected.size()) && isSelected[static_cast<std::size_t>(itmIdx)];
}

void DragDropDialog::DialogCallback() {
    if (OnInfoDialogDismiss.Count() > 0) {
        OnInfoDialogDismiss.Raise();
        return;
    }
    // all_of is true for an empty list, so without the first test an exercise with no items would
    // count as finished.
    if (isSelected.empty() || !std::all_of(isSelected.begin(), isSelected.end(), [](bool b) { return b; })) return;
    CloseDragDrop();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

void DragDropDialog::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<DragDropDialog>("DragDropDialog")
        .Op("ShowDragDrop", &DragDropDialog::ShowDragDrop)
        .Op("CloseDragDrop", &DragDropDialog::CloseDragDrop)
        .Op("SelectObject", &DragDropDialog::SelectObject)
        .Op("IsItmSelected", &DragDropDialog::IsItmSelected);
}

}  // namespace ward
