#pragma once
// A text question with any number of option rows, made at setup from the row template inside
// a scrolling list. The student highlights one row; submitting calls the right or the wrong
// callback. Hiding the panel drops the rows and the setup.
#include <string>
#include <vector>

#include "game/quiz/SingleAnswerControl.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine

namespace ward {

class MCQControl : public SingleAnswerControl {
public:
    static constexpr const char* kHighlight = "panel_option_selected";
    static constexpr const char* kNormal = "panel_option";
    static constexpr float kRowTextMargin = 16;  // the row template's text inset

    engine::Handle<engine::ScrollView> scrollViewQuestion;
    engine::Handle<engine::ScrollView> scrollView;
    std::string optionTemplate = "Prefabs/MCQOption";  // a button with a ChildObject
    int optionHeight = 70;
    int optionYInitial = 72;
    int optionYIncrement = -90;
    int optionLeftValue = 0;
    int optionRightValue = -35;
    std::vector<engine::Handle<engine::Button>> optionButton;
    std::vector<engine::Handle<engine::Sprite>> optionSprite;

    // False when the setup was refused (logged); nothing changed then and nothing is shown.
    bool SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                         engine::Callback correct, engine::Callback wrong);
    bool SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                  engine::Callback correct, engine::Callback wrong);
    void SelectOption(int optionNumber) override;

protected:
    void PaintOption(int index, OptionMark mark) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DropRows();
};

}  // namespace ward
