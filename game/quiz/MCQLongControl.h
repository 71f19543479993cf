#pragma once
// A text question with the fixed option rows of its template (room for long option texts).
// Rows beyond the options are hidden; options beyond the rows are not shown. Highlighting is
// refused until the panel is set up. A row keeps its text at the window's readable size and
// grows to it; the window grows (up to the screen) to hold the rows, and rows that still do not
// fit go on further pages that "PageButton" turns.
#include <string>
#include <vector>

#include "game/quiz/GrowingRows.h"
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
    engine::Handle<engine::Sprite> pageButton;  // shown only while the rows take more than one page
    engine::Handle<engine::Label> pageLabel;

    void OnClick_NextPage();
    int page() const { return rows_.page(); }
    int pageCount() const { return rows_.pageCount(); }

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
    int used_ = 0;  // rows with an option
    GrowingRows rows_;
};

}  // namespace ward
