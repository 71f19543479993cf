#pragma once
// A question with several right options: the student ticks any number and submits; it is
// right only when the ticked set equals the right set. Made fresh for each question and
// destroyed when it closes. Option i (one-based number i + 1) is named "i + 1".
#include <string>
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Grid;
class Label;
}  // namespace engine

namespace ward {

class MCQMultiSelectControl : public engine::Component {
public:
    // A toggle with NS5A_GenericMultiSelectButton and a child "control_text" label.
    std::string optionObj = "Prefabs/MSQOption";
    engine::Handle<engine::GameObject> submitButton;  // hidden in the template
    engine::Handle<engine::Label> questionLabel;
    // Inside a clipped panel (the scrolling area), the grandparent of every option.
    engine::Handle<engine::Grid> grid;
    std::vector<engine::Handle<engine::GameObject>> optionList;
    std::vector<int> selectedAns;  // one-based, in ticking order
    std::vector<int> ans;          // one-based, as given
    engine::Callback correctEvent;
    engine::Callback wrongEvent;
    float backgroundSpriteDefaultWidth = 1050.0f;
    int optionWidth = 1040;
    static constexpr float kOptionHeight = 80;  // the option template's height
    float ratio = 1;

    // Visible from its creation, so setting up is all. False when refused (logged).
    bool SetupAndShowMSQ(const std::string& question, const std::vector<int>& answer,
                         const std::vector<std::string>& option, engine::Callback correct, engine::Callback wrong);
    bool SetupMSQ(const std::string& question, const std::vector<int>& answer, const std::vector<std::string>& option,
                  engine::Callback correct, engine::Callback wrong);
    void SelectUnselectAns(engine::GameObject* selectedObj);
    void CheckAnswer();
    // After the last try: the right options are marked too.
    void ShowCorrectAnswer();
    void CloseMultiSelection();

private:
    // Each option's row sprite: ticked ones after a submit right or wrong, the rest plain.
    void MarkRows(bool verdict, bool answers);
    engine::Routine ResetMSQoption();
};

}  // namespace ward
