/*
 * Plays one looping sound at a time and remembers which were tried. Awake ties each button to its
 * index, OnClicked swaps the sounds and decides whether Continue may wake, and OnBtnContinue ends
 * the step.
 */
#include "game/scenarios/ns2b/NS2B_PanelSound.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS2B_PanelSound::Awake() {
    for (std::size_t i = 0; i < btnAudios.size(); ++i) {
        BtnAudioBind& b = btnAudios[i];
        b.sfx.loop = true;
        // The click carries the index, so the order of btnAudios must not change after Awake.
        if (b.button()) b.button()->AddOnClick(engine::Callback::Of(this, &NS2B_PanelSound::OnClicked, static_cast<int>(i)));
        else engine::Log::Error("{}: sound {} has no button", DebugName(), i);
    }
    if (btnContinue) btnContinue->SetIsEnabled(false);
}

void NS2B_PanelSound::OnClicked(int bind) {
    if (bind < 0 || bind >= static_cast<int>(btnAudios.size())) {
        engine::Log::Error("{}: there is no sound {}", DebugName(), bind);
        return;
    }
    BtnAudioBind& b = btnAudios[static_cast<std::size_t>(bind)];
    if (sfxPrev) sfxPrev->Stop();
    b.sfx.Play();
    // This points into btnAudios, so the vector must not grow or shrink while it is set.
    sfxPrev = &b.sfx;
    b.isPressed = true;
    // With four sounds, clicking 0, 0, 1, 2 leaves Continue asleep until 3 is clicked too.
    bool all = std::all_of(btnAudios.begin(), btnAudios.end(), [](const BtnAudioBind& x) { return x.pressed(); });
    if (btnContinue) btnContinue->SetIsEnabled(all);
}

void NS2B_PanelSound::OnBtnContinue() {
    if (sfxPrev) sfxPrev->Stop();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
    gameObject().SetActive(false);
}

void NS2B_PanelSound::RegisterOperations(engine::OperationRegistry& registry) {
    using P = NS2B_PanelSound;
    registry.Type<P>("NS2B_PanelSound").Op("OnBtnContinue", &P::OnBtnContinue);
}

}  // namespace ward
