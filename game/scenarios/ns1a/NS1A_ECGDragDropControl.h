#pragma once
// The monitoring exercise: the student drags the three monitoring devices (items "0", "1",
// "2") onto the patient; each shows its reading in a dialog, and once all three are on and the
// last reading is closed the exercise hides and the story goes on. Marks last for the scene.
// A device stays where it was put on the patient, and from then on the bedside monitor shows
// what it measures.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/DropSurface.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class BedsideMonitor;

class NS1A_ECGDragDropControl : public engine::Component {
public:
    std::vector<std::string> message;
    std::vector<bool> isSelected;
    engine::Handle<BedsideMonitor> monitor;

    void ShowECGDragDrop();
    void CloseECGDragDrop();
    void SelectObject(int number);
    void DialogCallback();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
};

// The drop area on the patient.
class NS1A_ECGDragDropSurface : public engine::DropSurface {
public:
    // Where each device sits on the patient picture once attached: the cuff on the upper arm,
    // the electrodes on the chest, the probe on a finger.
    static constexpr std::array<engine::Vec3, 3> kSpots{{{-125, 70, 0}, {0, 40, 0}, {135, -130, 0}}};

    engine::Handle<NS1A_ECGDragDropControl> ecgDragDropControl;

    void OnDrop(engine::GameObject* dropObject) override;
};

}  // namespace ward
