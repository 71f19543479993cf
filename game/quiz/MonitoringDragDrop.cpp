/*
 * Runs an exercise in which each monitoring device is dragged onto a patient and its reading is
 * then spoken in a dialog. The drop surface turns the item's name into an index, arranges where
 * the item will rest and passes the index to the control. The control marks that device as
 * attached and plays its message. When the dialog calls back and every device is marked, the
 * exercise closes and the scenario flow is told that the action is done.
 */
#include "game/quiz/MonitoringDragDrop.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

void MonitoringDragDropControl::Start() {
    message = Readings();
    // One flag per reading, so the same index serves both lists.
    isSelected.assign(message.size(), false);
}

void MonitoringDragDropControl::ShowECGDragDrop() { gameObject().SetActive(true); }
void MonitoringDragDropControl::CloseECGDragDrop() { gameObject().SetActive(false); }

void MonitoringDragDropControl::SelectObject(int number) {
    if (number < 0 || number >= static_cast<int>(message.size()) || number >= static_cast<int>(isSelected.size())) {
        engine::Log::Error("{}: device {} has no reading (there are {})", DebugName(), number, message.size());
        return;
    }
    // Set before the dialog starts, so its callback already counts this device. Attaching one
    // twice leaves the flag as it is.
    isSelected[static_cast<std::size_t>(number)] = true;
    Attached(number);
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::DialogPortrait::Player, false, false, message[static_cast<std::size_t>(number)],
                                   engine::Callback::Of(this, &MonitoringDragDropControl::DialogCallback), engine::Callback());
}

void MonitoringDragDropControl::DialogCallback() {
    // all_of is true for an empty list, so without the first test an exercise with no devices
    // would count as finished.
    if (isSelected.empty() || !std::all_of(isSelected.begin(), isSelected.end(), [](bool b) { return b; })) return;
    CloseECGDragDrop();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void MonitoringDragDropSurface::OnDrop(engine::GameObject* dropObject) {
    if (!dropObject || !dropObject->GetComponent<engine::DragDropItem>()) return;
    const std::string& name = dropObject->name();
    int index = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a number: "2" passes, while "2a" and an empty name are refused.
    if (ec != std::errc() || end != name.data() + name.size()) {
        engine::Log::Error("{}: dropped item \"{}\" is not named by its index", DebugName(), name);
        return;
    }
    if (!ecgDragDropControl) {
        engine::Log::Error("{}: no monitoring exercise to tell", DebugName());
        return;
    }
    // Attached: it stays on the patient (the surface keeps it) where that device goes, without
    // its caption, and once it has been put down it is not picked up again.
    if (auto* item = dropObject->GetComponent<engine::DragDropItem>()) {
        // The handler runs later, when the item is released, so it holds a handle it can test in
        // case the item has gone, and its own copy of the spot.
        engine::Handle<engine::DragDropItem> held(item);
        engine::Vec3 spot = index >= 0 && index < static_cast<int>(kSpots.size()) ? kSpots[static_cast<std::size_t>(index)]
                                                                                  : engine::Vec3{};
        item->released.Subscribe([held, spot](engine::DragDropItem*, engine::GameObject*) {
            if (!held) return;
            held->SetEnabled(false);
            held->transform().SetLocalPosition(spot);
            held->transform().SetLocalScale({0.6f, 0.6f, 1});
            if (engine::GameObject* caption = held->gameObject().Find("Caption")) caption->SetActive(false);
        }, this);
    }
    ecgDragDropControl->SelectObject(index);
}

}  // namespace ward
