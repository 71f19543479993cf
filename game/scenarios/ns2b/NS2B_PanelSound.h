#pragma once
// A row of sound buttons (the bowel sounds): each plays its sound, stopping the one before;
// Continue wakes once every sound was played at least once, stops the last and sends
// ActionDone. The sounds loop, as listening over the abdomen goes on until the student
// moves to the next one, so they can be stopped.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Button.h"
#include "game/effects/Sound.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_PanelSound : public engine::Component {
public:
    struct BtnAudioBind {
        Sound sfx;
        engine::Handle<engine::Button> btn;
        bool isPressed = false;

        engine::Button* button() const { return btn.Get(); }
        Sound& sound() { return sfx; }
        bool pressed() const { return isPressed; }
    };

    std::vector<BtnAudioBind> btnAudios;
    engine::Handle<engine::Button> btnContinue;
    Sound* sfxPrev = nullptr;

    void OnClicked(int bind);
    void OnBtnContinue();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
};

}  // namespace ward
