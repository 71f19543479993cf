#pragma once
// Options ticked against a reference picture (the 12-lead strip), which opens full screen with
// a 1x to 3x zoom; Submit judges the ticked numbers in any order against `ans`. Two tries: 10
// or 5 of 10. A final choice of the right size but the wrong options also sends WrongAnswer.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class OperationRegistry;
class ScrollBar;
class Sprite;
class Toggle;
}  // namespace engine

namespace ward {

class NS5B_CusRefQuestion : public engine::Component {
public:
    engine::Handle<engine::GameObject> submitButton;
    std::vector<int> ans;  // ascending
    std::vector<engine::Handle<engine::Toggle>> option;
    engine::Handle<engine::Sprite> referenceImageSprite;
    engine::Handle<engine::GameObject> zoomPanel;
    engine::Handle<engine::ScrollBar> scrollBar;

    void Show();
    void SelectUnselectAns(engine::GameObject* selectedObj);
    void CheckAnswer();
    void OnClick_Magnify();
    void OnClick_Close();
    void OnChange_DragBar();

    const std::vector<int>& selected() const { return selectedAns; }
    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    std::vector<int> selectedAns;
    int chance = 0;
    VerdictGate gate_;
};

}  // namespace ward
