#pragma once
// What the two picture panels share: a picture that steps through its frames every 0.25 s
// (after the last, the first again) and a Continue button that wakes after 3 s, so the
// student looks before going on. A panel with no frames shows no picture and does not cycle.
//
// Both timers add the frame time while they wait and compare with "more than", so at 60 frames
// a second the picture changes every 17 frames (15 frames make exactly 0.25 s, not more) and
// Continue wakes on the 182nd frame.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace ward {

class NS2B_PanelImgFrames : public engine::Component {
public:
    static constexpr float kFrameTime = 0.25f;
    static constexpr float kLookTime = 3.0f;

    engine::Handle<engine::Sprite> imgSprite;
    engine::Handle<engine::Button> btnContinue;
    std::vector<std::string> spriteNames;
    int curIdx = 0;
    float elapsedTime = 0;
    float elapsedTimeBtn = 0;

protected:
    // The frames from the start with Continue asleep; `text` goes to the panel's label.
    void Setup(engine::Label* label, const std::string& text, std::vector<std::string> names);
    void ShowFrame(int index);
    void Update() override;
};

}  // namespace ward
