/*
 * Steps a sprite through a list of names and wakes Continue after a delay, using two separate
 * timers. Setup must run to restart both and put the button to sleep; Update then advances them
 * each frame.
 */
#include "game/scenarios/ns2b/NS2B_PanelImgFrames.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace ward {

void NS2B_PanelImgFrames::Setup(engine::Label* label, const std::string& text, std::vector<std::string> names) {
    if (label) label->SetText(text);
    spriteNames = std::move(names);
    if (spriteNames.empty()) engine::Log::Warn("{}: set up with no pictures; none is shown", DebugName());
    ShowFrame(0);
    elapsedTime = 0;
    elapsedTimeBtn = 0;
    if (btnContinue) btnContinue->SetIsEnabled(false);
}

void NS2B_PanelImgFrames::ShowFrame(int index) {
    curIdx = index;
    if (!imgSprite) return;
    // With no names the sprite is hidden and index 0 is never looked up.
    bool any = !spriteNames.empty();
    imgSprite->gameObject().SetActive(any);
    if (any && !imgSprite->SetSpriteName(spriteNames[static_cast<std::size_t>(curIdx)]))
        engine::Log::Error("{}: there is no picture \"{}\"", DebugName(), spriteNames[static_cast<std::size_t>(curIdx)]);
}

void NS2B_PanelImgFrames::Update() {
    float dt = engine().clock().deltaTime();
    if (!spriteNames.empty()) {
        if (elapsedTime > kFrameTime) {
            // With three frames, index 2 goes to (2 + 1) % 3 = 0.
            ShowFrame((curIdx + 1) % static_cast<int>(spriteNames.size()));
            elapsedTime = 0;
        } else {
            elapsedTime += dt;
        }
    }
    // An awake button stops its timer, so the wait is not repeated until the button is disabled
    // again.
    if (btnContinue && !btnContinue->isEnabled()) {
        if (elapsedTimeBtn > kLookTime) btnContinue->SetIsEnabled(true);
        else elapsedTimeBtn += dt;
    }
}

}  // namespace ward
