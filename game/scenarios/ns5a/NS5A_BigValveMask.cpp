/*
 * Counts the squeezes the student gives the mask, one for each accepted tap. OnEnable shows the
 * mask and subscribes to its relay; OnPicked filters the taps and starts Squeeze, which plays the
 * clip, waits out the squeeze and then counts it. The flag squeezing_ spans that wait, so no
 * second squeeze starts before the first is counted.
 */
#include "game/scenarios/ns5a/NS5A_BigValveMask.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns5a/NS5A_PickRelay.h"

namespace ward {

namespace {
constexpr const char* kClip = "Take 001";
}

void NS5A_BigValveMask::Start() {
    click_count = 0;
    if (bigValveMaskAnim) bigValveMaskAnim->SetWrapMode(engine::WrapMode::Once);
}

void NS5A_BigValveMask::OnEnable() {
    // A flag left set from an earlier showing would make OnPicked refuse every tap.
    squeezing_ = false;
    // The mask to squeeze shows with the exercise (its player runs only while it shows).
    if (big_valve_mask) big_valve_mask->SetActive(true);
    if (big_valve_mask) NS5A_PickRelay::On(*big_valve_mask)->picked.Subscribe(this, &NS5A_BigValveMask::OnPicked);
    else engine::Log::Error("{}: no mask to squeeze is set", DebugName());
}

void NS5A_BigValveMask::OnDisable() {
    if (big_valve_mask) big_valve_mask->SetActive(false);
    if (big_valve_mask)
        if (auto* relay = big_valve_mask->GetComponent<NS5A_PickRelay>()) relay->picked.Unsubscribe(this, &NS5A_BigValveMask::OnPicked);
}

void NS5A_BigValveMask::OnPicked(engine::GameObject* go) {
    // With total_click at 2, a third tap is refused here because click_count is already 2.
    if (go != big_valve_mask.Get() || squeezing_ || click_count >= total_click) return;
    if (bigValveMaskAnim && bigValveMaskAnim->IsPlaying(kClip)) return;
    squeezing_ = true;
    StartRoutine(Squeeze());
}

engine::Routine NS5A_BigValveMask::Squeeze() {
    if (bigValveMaskAnim && !bigValveMaskAnim->CrossFade(kClip))
        engine::Log::Error("{}: the mask has no clip \"{}\"", DebugName(), kClip);
    co_await engine::WaitSeconds{kSqueezeSeconds};
    squeezing_ = false;
    click_count += 1;
    // The count is tested for equality after each step, so the graph hears of the end once.
    if (click_count == total_click)
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

}  // namespace ward
