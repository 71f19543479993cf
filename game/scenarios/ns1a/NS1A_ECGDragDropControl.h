#pragma once
// The monitoring exercise: the student drags the three monitoring devices (items "0", "1",
// "2") onto the patient; each shows its reading in a dialog, and once all three are on and the
// last reading is closed the exercise hides and the story goes on. Marks last for the scene.
// A device stays where it was put on the patient, and from then on the bedside monitor shows
// what it measures.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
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
    engine::Handle<NS1A_ECGDragDropControl> ecgDragDropControl;

    void OnDrop(engine::GameObject* dropObject) override;
};

}  // namespace ward
