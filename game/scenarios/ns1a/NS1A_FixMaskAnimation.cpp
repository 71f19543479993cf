#include "game/scenarios/ns1a/NS1A_FixMaskAnimation.h"

#include "engine/scene/GameObject.h"
#include "game/scenarios/ns1a/NS1A_SceneHandler.h"

namespace ward {

namespace {

// The first clip of `player` that plays; empty when none.
std::string FirstPlaying(const engine::Animation& player) {
    for (const auto& s : player.states())
        if (s->playing()) return s->name();
    return {};
}

}  // namespace

engine::Animation* NS1A_FixMaskAnimation::Patient() const {
    return handlerReference ? handlerReference->patientAnimation.Get() : nullptr;
}

void NS1A_FixMaskAnimation::OnEnable() {
    if (!thisAnimation) thisAnimation = gameObject().GetComponent<engine::Animation>();
    if (thisAnimation) maskAnimation = FirstPlaying(*thisAnimation);
    if (engine::Animation* patient = Patient()) patientAnimation = FirstPlaying(*patient);
    Align();
}

void NS1A_FixMaskAnimation::Update() {
    engine::Animation* patient = Patient();
    if (!patient) return;
    if (!patientAnimation.empty() && patient->HasClip(patientAnimation) && patient->IsPlaying(patientAnimation)) return;
    patientAnimation = FirstPlaying(*patient);
    Align();
}

void NS1A_FixMaskAnimation::Align() {
    engine::Animation* patient = Patient();
    if (!patient || !thisAnimation || patientAnimation.empty() || maskAnimation.empty()) return;
    if (!patient->HasClip(patientAnimation) || !thisAnimation->HasClip(maskAnimation)) return;
    thisAnimation->State(maskAnimation)->time = patient->State(patientAnimation)->time;
}

}  // namespace ward
