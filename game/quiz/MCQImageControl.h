#pragma once
// A question whose options are pictures with captions, at most four tiles in a grid. The
// chosen tile is tinted blue (not the green of a right answer). Each time it is shown the layout is scaled to the width
// the background has on this screen. A caption too wide for its line at the window's readable
// size takes a second line below it before it shrinks, and a long question takes more lines;
// the window grows to make room.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/quiz/SingleAnswerControl.h"

namespace engine {
class Grid;
}

namespace ward {

class MCQImageControl : public SingleAnswerControl {
public:
    engine::Handle<engine::Sprite> backgroundSprite;
    engine::Handle<engine::Grid> imageGrid;
    std::vector<engine::Handle<engine::Sprite>> optionSprite;  // the tiles; each has a button
    std::vector<engine::Handle<engine::Label>> optionLabel;    // their captions
    float backgroundSpriteDefaultWidth = 1199.0f;
    int gridDefaultWidth = 280;
    int optionDefaultWidth = 250;
    int optionDefaultHeight = 250;
    static constexpr float kCaptionHeight = 44;  // one line at the design's size
    static constexpr int kCaptionLines = 2;      // wrapped before they shrink
    static constexpr float kQuestionHeight = 110;

    bool SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& optionName,
                         const std::vector<std::string>& optionImage, engine::Callback correct, engine::Callback wrong);
    bool SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& optionName,
                  const std::vector<std::string>& optionImage, engine::Callback correct, engine::Callback wrong);
    void SelectOption(int optionNumber) override;

    // A chosen tile is tinted blue; after a submit the right one green, a wrong one red.
    static constexpr engine::Color kChosenTint{0.55f, 0.75f, 1, 1};
    static constexpr engine::Color kRightTint{0, 1, 0, 1};
    static constexpr engine::Color kWrongTint{1, 0.4f, 0.4f, 1};
    static engine::Color Tint(OptionMark mark);

protected:
    void PaintOption(int index, OptionMark mark) override;
    void OnEnable() override;
    void OnDisable() override { correctAnswer = -1; }

private:
    // Captions one or two lines high at the readable size, and the window grown to hold them.
    void LayoutCaptions();
    bool laidOut_ = false;
    float captionTop_ = 0, windowHeight_ = 0, questionY_ = 0, gridY_ = 0, submitY_ = 0;
};

}  // namespace ward
