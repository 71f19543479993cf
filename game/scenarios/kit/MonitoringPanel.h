#pragma once
// The monitoring exercise's panel, as every scenario that has one lays it out: a card with the
// instruction, the three devices (items "0" to "2", sprite and caption from the exercise
// document's MonitoringExercise/Device1..3) and the patient's picture to drop them on. The
// scenario's own control and surface types come in; the panel starts hidden.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/kit/ExerciseContent.h"
#include "game/ui/PanelBuilder.h"

namespace ward {

template <class Control, class Surface>
Control* MonitoringPanel(PanelBuilder& ui, engine::GameObject* uiRoot, const ExerciseContent& words, int depth) {
    constexpr int kDevices = 3;
    engine::GameObject* root = ui.Page("ECGExercise", uiRoot, depth);
    auto* control = root->AddComponent<Control>();
    // Right of the score box and left of the case-note button, above the dialog box.
    ui.AddSprite("Card", "panel_exercise", {860, 430}, 0, root, {70, 95});
    ui.AddLabel("Instruction", words.Text("MonitoringExercise/Instruction"), 26, 1, root, {70, 280}, {820, 40});
    engine::GameObject* devices = ui.Object("Devices", root);
    for (int i = 0; i < kDevices; ++i) {
        std::string device = "MonitoringExercise/Device" + std::to_string(i + 1);
        engine::Sprite* item = ui.AddSprite(std::to_string(i), words.Text(device + "/Sprite"), {110, 110}, 3, devices,
                                            {-290, 200 - 130.0f * static_cast<float>(i)});
        item->gameObject().template AddComponent<engine::DragDropItem>();
        item->raycastTarget = true;
        ui.AddLabel("Caption", words.Text(device + "/Caption"), 22, 3, &item->gameObject(), {200, 0}, {260, 40});
    }
    engine::Sprite* area = ui.AddSprite("PatientDropArea", "patient_torso", {380, 380}, 1, root, {290, 75});
    area->raycastTarget = true;
    auto* surface = area->gameObject().template AddComponent<Surface>();
    surface->ecgDragDropControl = control;
    surface->keepItem = true;
    root->SetActive(false);
    return control;
}

}  // namespace ward
