#pragma once
// What the four single-answer panels share: the question, the submit button that shows while
// an option is highlighted, the two callbacks and the judging on submit. A panel only judges:
// it keeps no score, counts no tries and never closes itself.
#include <cstddef>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class SingleAnswerControl : public engine::Component {
public:
    engine::Handle<engine::Sprite> submitButtonSprite;
    engine::Handle<engine::Label> questionLabel;
    engine::Callback correctEvent;
    engine::Callback wrongEvent;
    int correctAnswer = -1;  // zero-based; -1 while not set up
    int selectedAnswer = -1;

    void ShowMCQ();
    void CloseMCQ();
    // -1 clears the highlight.
    virtual void SelectOption(int optionNumber) = 0;
    void OnClick_Option1() { SelectOption(0); }
    void OnClick_Option2() { SelectOption(1); }
    void OnClick_Option3() { SelectOption(2); }
    void OnClick_Option4() { SelectOption(3); }
    void OnClick_Submit();

protected:
    // Panels hide themselves when made; an operation shows them.
    void Awake() override;
    // The answer check of every setup: at least two options and 0 <= answer <= highest, where
    // highest is the last option (or the last fixed row when the panel has fewer). Logs why not.
    static bool AcceptAnswer(int answer, std::size_t options, int highest);
    void ShowSubmit(bool on);
    static void LogNotSetUp();
};

}  // namespace ward
