#pragma once
// Pictures with captions in a grid; the student drags the right ones into the drop area. A try
// ends after `selectionRequire` drops and is right only if exactly the right pictures were
// dropped; then every picture turns white again and the next try starts from nothing.
// Pictures are named with their zero-based index (DragItemName). Where a caption would shrink
// below the window's readable size, the pictures stand two to a line under captions twice as
// wide, which wrap to their lines; the window grows downwards to hold them.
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
    engine::Handle<engine::Sprite> backgroundSprite;  // the window, grown for wrapped captions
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
    static constexpr float kWindowMargin = 20;  // below the last captions in a grown window
    static constexpr float kScreenMargin = 20;  // kept free above and below a grown window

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
    void LayoutCaptions();
    bool laidOut_ = false;
    // The template's layout, read at the first setup.
    float cellWidth_ = 0, cellHeight_ = 0, windowHeight_ = 0;
    int perLine_ = 0;
    struct Placed {
        engine::Handle<engine::GameObject> object;
        float y = 0;
    };
    std::vector<Placed> inWindow_;  // what the window holds, kept below its top when it grows
};

}  // namespace ward
