#pragma once
// What the four single-answer panels share: the question, the submit button that shows while
// an option is highlighted, the two callbacks and the judging on submit. A panel only judges:
// it keeps no score, counts no tries and never closes itself. After a submit the option
// submitted is marked right (green) or wrong (red) until another is chosen, and after the last
// try the UI manager has the right one marked too (ShowCorrectAnswer).
#include <cstddef>
#include <utility>
#include <vector>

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

    // How an option row or tile looks: chosen is not right, so it never looks like it.
    enum class OptionMark { Normal, Chosen, Right, Wrong };
    static constexpr const char* kRightSprite = "panel_option_right";
    static constexpr const char* kWrongSprite = "panel_option_wrong";
    void ShowCorrectAnswer();
    OptionMark markOf(int option) const;

protected:
    // Panels hide themselves when made; an operation shows them.
    void Awake() override;
    // The answer check of every setup: at least two options and 0 <= answer <= highest, where
    // highest is the last option (or the last fixed row when the panel has fewer). Logs why not.
    static bool AcceptAnswer(int answer, std::size_t options, int highest);
    void ShowSubmit(bool on);
    static void LogNotSetUp();
    // Draws option `index` as `mark`; -1 and indices past the options do nothing.
    virtual void PaintOption(int index, OptionMark mark) = 0;
    // The choosing of SelectOption: `optionNumber` chosen, the others normal, the marks gone.
    void PaintChoice(int optionNumber, int options);
    // The row sprite of a mark ("panel_option", "panel_option_selected", right, wrong).
    static const char* RowSprite(OptionMark mark);

private:
    std::vector<std::pair<int, OptionMark>> marks_;
};

}  // namespace ward
