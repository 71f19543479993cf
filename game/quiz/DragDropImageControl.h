#pragma once
// Pictures with captions in a grid; the student drags the right ones into the drop area. A try
// ends after `selectionRequire` drops and is right only if exactly the right pictures were
// dropped; then every picture turns white again and the next try starts from nothing.
// Pictures are named with their zero-based index (DragItemName).
#include <string>
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Grid;
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class DragDropImageControl : public engine::Component {
public:
    engine::Handle<engine::Label> questionLabel;
    engine::Handle<engine::Grid> optionGrid;
    // A draggable picture sprite with a ChildObject whose label is the caption.
    std::string optionTemplate = "Prefabs/DragDropOption";
    engine::Callback correctEvent;
    engine::Callback wrongEvent;
    bool isSetup = false;
    std::vector<bool> correctAnswer;
    std::vector<bool> selectedAnswer;
    int numberOfSelection = 0;
    int selectionRequire = 0;
    std::vector<engine::Handle<engine::Sprite>> optionSprite;

    // False when refused (logged); nothing changed and nothing shown then.
    bool SetupAndShowDragDrop(const std::string& question, int answerRequire, const std::vector<bool>& answer,
                              const std::vector<std::string>& optionName, const std::vector<std::string>& optionImage,
                              engine::Callback correct, engine::Callback wrong);
    bool SetupDragDrop(const std::string& question, int answerRequire, const std::vector<bool>& answer,
                       const std::vector<std::string>& optionName, const std::vector<std::string>& optionImage,
                       engine::Callback correct, engine::Callback wrong);
    void ShowDragDrop();
    void CloseDragDrop();
    bool IsSelected(int number) const;
    void SelectObject(int number);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ClearOptions();
};

}  // namespace ward
