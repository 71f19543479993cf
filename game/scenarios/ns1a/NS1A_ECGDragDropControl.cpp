#include "game/scenarios/ns1a/NS1A_ECGDragDropControl.h"

#include <algorithm>
#include <charconv>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"
#include "game/ward/BedsideMonitor.h"

namespace ward {

void NS1A_ECGDragDropControl::Start() {
    message = {"Blood Pressure shows: 120/70 mmHg", "Pulse shows: 90 beats per minute", "Oxygen Probe showing: 94%"};
    isSelected.assign(message.size(), false);
}

void NS1A_ECGDragDropControl::ShowECGDragDrop() { gameObject().SetActive(true); }
void NS1A_ECGDragDropControl::CloseECGDragDrop() { gameObject().SetActive(false); }

void NS1A_ECGDragDropControl::SelectObject(int number) {
    if (number < 0 || number >= static_cast<int>(message.size())) {
        engine::Log::Error("{}: device {} has no reading (there are {})", DebugName(), number, message.size());
        return;
    }
    isSelected[static_cast<std::size_t>(number)] = true;
    if (BedsideMonitor* m = monitor.Get()) {
        // The same numbers as the readings above.
        if (number == 0) m->ShowBloodPressure("120/70");
        if (number == 1) {
            m->ShowEcg();
            m->ShowPulse("90");
        }
        if (number == 2) m->ShowSpO2("94%");
    }
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::DialogPortrait::Player, false, false, message[static_cast<std::size_t>(number)],
                                   engine::Callback::Of(this, &NS1A_ECGDragDropControl::DialogCallback), engine::Callback());
}

void NS1A_ECGDragDropControl::DialogCallback() {
    if (isSelected.empty() || !std::all_of(isSelected.begin(), isSelected.end(), [](bool b) { return b; })) return;
    CloseECGDragDrop();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS1A_ECGDragDropSurface::OnDrop(engine::GameObject* dropObject) {
    if (!dropObject || !dropObject->GetComponent<engine::DragDropItem>()) return;
    const std::string& name = dropObject->name();
    int index = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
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

void NS1A_ECGDragDropControl::RegisterOperations(engine::OperationRegistry& registry) {
    using E = NS1A_ECGDragDropControl;
    registry.Type<E>("NS1A_ECGDragDropControl")
        .Op("ShowECGDragDrop", &E::ShowECGDragDrop)
        .Op("CloseECGDragDrop", &E::CloseECGDragDrop)
        .Op("SelectObject", &E::SelectObject)
        .Op("DialogCallback", &E::DialogCallback);
    registry.Type<NS1A_ECGDragDropSurface>("NS1A_ECGDragDropSurface")
        .Op("OnDrop", &NS1A_ECGDragDropSurface::OnDrop);
}

}  // namespace ward
