#pragma once
// A question whose options are pictures with captions, at most four tiles in a grid. The
// highlighted tile is tinted green. Each time it is shown the layout is scaled to the width
// the background has on this screen.
#include <string>
#include <vector>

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

    bool SetupAndShowMCQ(const std::string& question, int answer, const std::vector<std::string>& optionName,
                         const std::vector<std::string>& optionImage, engine::Callback correct, engine::Callback wrong);
    bool SetupMCQ(const std::string& question, int answer, const std::vector<std::string>& optionName,
                  const std::vector<std::string>& optionImage, engine::Callback correct, engine::Callback wrong);
    void SelectOption(int optionNumber) override;

protected:
    void OnEnable() override;
    void OnDisable() override { correctAnswer = -1; }
};

}  // namespace ward
