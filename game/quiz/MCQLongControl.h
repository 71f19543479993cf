#pragma once
// A text question with the fixed option rows of its template (room for long option texts).
// Rows beyond the options are hidden; options beyond the rows are not shown. Highlighting is
// refused until the panel is set up.
#include <string>
#include <vector>

#include "game/quiz/SingleAnswerControl.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine

namespace ward {

class MCQLongControl : public SingleAnswerControl {
public:
    engine::Handle<engine::ScrollView> scrollViewQuestion;
    std::vector<engine::Handle<engine::Label>> optionLabel;  // one per fixed row
    // Each row's button and background sprite sit on its label's parent; collected at the
    // first setup.
    std::vector<engine::Handle<engine::Button>> optionButton;
    std::vector<engine::Handle<engine::Sprite>> optionSprite;

    bool SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                         engine::Callback correct, engine::Callback wrong);
    bool SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& option,
                  engine::Callback correct, engine::Callback wrong);
    void SelectOption(int optionNumber) override;

protected:
    void PaintOption(int index, OptionMark mark) override;
    void OnEnable() override;
    void OnDisable() override { correctAnswer = -1; }

private:
    void Highlight(int optionNumber);
    bool collected_ = false;
};

}  // namespace ward
