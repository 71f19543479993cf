/*
 * Fades a background sprite in or out and reports the action done when the fade ends. FadeIn and
 * FadeOut share Fade, which creates one tween on first use and restarts it for each later fade;
 * the tween's end calls Faded.
 */
#include "game/scenarios/ns3a/NS3A_FadeControl.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS3A_FadeControl::FadeIn(float time) { Fade(0, 1, time); }
void NS3A_FadeControl::FadeOut(float time) { Fade(1, 0, time); }

void NS3A_FadeControl::Fade(float from, float to, float time) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    engine::Sprite* sprite = backgroundSprite.Get();
    if (!sprite) {
        // No background to fade: the story still goes on.
        engine::Log::Error("{}: no background sprite to fade", DebugName());
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
        return;
    }
    // Faded is added only when the tween is made; adding it at each fade would report the action
    // done several times.
    if (!tweenAlpha) {
        tweenAlpha = sprite->gameObject().AddComponent<engine::TweenAlpha>();
        tweenAlpha->AddOnFinished(engine::Callback::Of(this, &NS3A_FadeControl::Faded));
    }
    // The sprite catches touches for the whole fade, in either direction, so nothing behind it is
    // tapped midway.
    sprite->raycastTarget = true;
    tweenAlpha->from = from;
    tweenAlpha->to = to;
    tweenAlpha->duration = time;
    // A reused tween stands where its last run ended, so it is rewound before playing.
    tweenAlpha->ResetToBeginning();
    tweenAlpha->PlayForward();
}

void NS3A_FadeControl::Faded() {
    // After a fade in, alpha 1 keeps the sprite catching touches; after a fade out, alpha 0 lets
    // them through.
    if (engine::Sprite* sprite = backgroundSprite.Get()) sprite->raycastTarget = sprite->alpha() > 0;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS3A_FadeControl::RegisterOperations(engine::OperationRegistry& registry) {
    using F = NS3A_FadeControl;
    registry.Type<F>("NS3A_FadeControl").Op("FadeIn", &F::FadeIn).Op("FadeOut", &F::FadeOut);
}

}  // namespace ward
