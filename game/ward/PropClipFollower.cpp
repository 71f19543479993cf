#include "game/ward/PropClipFollower.h"

#include "engine/scene/GameObject.h"

namespace ward {

namespace {

// The first clip of `player` that plays; empty when none.
std::string FirstPlaying(const engine::Animation& player) {
    for (const auto& s : player.states())
        if (s->playing()) return s->name();
    return {};
}

}  // namespace

void PropClipFollower::OnEnable() {
    if (!thisAnimation) thisAnimation = gameObject().GetComponent<engine::Animation>();
    if (thisAnimation) {
        std::string prop = FirstPlaying(*thisAnimation);
        if (!prop.empty()) propsAnimation = prop;
    }
    if (engine::Animation* patient = PatientPlayer()) {
        std::string clip = FirstPlaying(*patient);
        if (!clip.empty()) patientAnimation = clip;
    }
    Align();
}

void PropClipFollower::Update() {
    engine::Animation* patient = PatientPlayer();
    if (!patient) return;
    if (!patientAnimation.empty() && patient->HasClip(patientAnimation) && patient->IsPlaying(patientAnimation)) return;
    // Between two clips nothing may play for a frame: wait for the next one rather than
    // forget what was being matched.
    std::string clip = FirstPlaying(*patient);
    if (clip.empty()) return;
    patientAnimation = clip;
    Align();
}

void PropClipFollower::Align() {
    engine::Animation* patient = PatientPlayer();
    if (!patient || !thisAnimation || patientAnimation.empty() || propsAnimation.empty()) return;
    if (!patient->HasClip(patientAnimation) || !thisAnimation->HasClip(propsAnimation)) return;
    thisAnimation->State(propsAnimation)->time = patient->State(patientAnimation)->time;
}

}  // namespace ward
