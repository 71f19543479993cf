#pragma once
// The monitoring exercise two scenarios share: the student drags the three monitoring devices
// (items "0", "1", "2") onto the patient; each shows its reading in a Player line, and once all
// three are on and the last reading is closed the exercise hides and the story goes on
// (ActionDone). A device stays where it was put on the patient. Each scenario derives its own
// control (its readings, and what else happens when a device goes on) and surface, and
// registers them under its own names with RegisterAs.
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/DropSurface.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class MonitoringDragDropControl : public engine::Component {
public:
    std::vector<std::string> message;
    std::vector<bool> isSelected;

    void ShowECGDragDrop();
    void CloseECGDragDrop();
    // A device outside the readings is a log line and is ignored.
    void SelectObject(int number);
    void DialogCallback();

    template <class Control, class Surface>
    static void RegisterAs(engine::OperationRegistry& registry, const char* controlName, const char* surfaceName);

protected:
    void Start() override;
    // The three readings, in the order of the items.
    virtual std::vector<std::string> Readings() const = 0;
    // Device `number` has just been attached (before its line plays).
    virtual void Attached(int number) { (void)number; }
};

// The drop area on the patient.
class MonitoringDragDropSurface : public engine::DropSurface {
public:
    // Where each device sits on the patient picture once attached: the cuff on the upper arm,
    // the second device on the chest, the third on a finger.
    static constexpr std::array<engine::Vec3, 3> kSpots{{{-125, 70, 0}, {0, 40, 0}, {135, -130, 0}}};

    engine::Handle<MonitoringDragDropControl> ecgDragDropControl;

    void OnDrop(engine::GameObject* dropObject) override;
};

}  // namespace ward

#include "engine/fsm/OperationRegistry.h"

namespace ward {

template <class Control, class Surface>
void MonitoringDragDropControl::RegisterAs(engine::OperationRegistry& registry, const char* controlName,
                                           const char* surfaceName) {
    registry.Type<Control>(controlName)
        .Op("ShowECGDragDrop", &Control::ShowECGDragDrop)
        .Op("CloseECGDragDrop", &Control::CloseECGDragDrop)
        .Op("SelectObject", &Control::SelectObject)
        .Op("DialogCallback", &Control::DialogCallback);
    registry.Type<Surface>(surfaceName).Op("OnDrop", &Surface::OnDrop);
}

}  // namespace ward
