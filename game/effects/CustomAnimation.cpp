/*
 * Plays a section of a clip on a given player and remembers player, state and times, so the loop
 * can be lifted on disable and restored on enable. Later use of the remembered state goes through
 * HeldState, which first checks that it still exists. The overload taking names resolves them and
 * hands over to the other.
 */
#include "game/effects/CustomAnimation.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/platform/Log.h"

namespace ward {
namespace {

// Names match exactly, including case. A new mode also needs a larger array size and a place in
// the error message below.
constexpr std::array<std::pair<std::string_view, engine::WrapMode>, 5> kWrapModes{{
    {"Default", engine::WrapMode::Default},
    {"Once", engine::WrapMode::Once},
    {"Loop", engine::WrapMode::Loop},
    {"PingPong", engine::WrapMode::PingPong},
    {"ClampForever", engine::WrapMode::ClampForever},
}};

}  // namespace

// Compares addresses without following `_state`, so a state whose clip was removed gives null
// rather than a read of freed memory.
engine::AnimationState* CustomAnimation::HeldState() const {
    engine::Animation* a = _anim.Get();
    if (!a || !_state) return nullptr;
    // The pointer stays valid only while its clip is in the player.
    for (auto& s : a->states())
        if (s.get() == _state) return _state;
    return nullptr;
}

void CustomAnimation::Unloop() {
    if (engine::AnimationState* s = HeldState()) s->ClearSection();
}

void CustomAnimation::PlayAnimationBetween(engine::Animation* anim, const std::string& name, float startTime,
                                           float endTime, engine::WrapMode wrapMode) {
    Unloop();  // a previous section of this component ends here
    _anim = anim;
    // Unloop needed the old player and state, so they are replaced only after it. The state stays
    // null until the player accepts the section, leaving OnEnable nothing to restore after a
    // failure.
    _state = nullptr;
    _name = name;
    _startTime = startTime;
    _endTime = endTime;
    _wrapMode = wrapMode;
    if (!anim) {
        engine::Log::Error("{}: PlayAnimationBetween(\"{}\") without an animation player", DebugName(), name);
        return;
    }
    if (!anim->PlaySection(name, startTime, endTime, wrapMode)) return;  // the player logged it
    _state = anim->State(name);
}

void CustomAnimation::PlayAnimationBetween(engine::GameObject* animated, const std::string& name,
                                           float startTime, float endTime, const std::string& wrapMode) {
    const auto* mode = std::find_if(kWrapModes.begin(), kWrapModes.end(),
                                    [&](const auto& m) { return m.first == wrapMode; });
    // This and the missing-player case return before anything is changed, so a section already
    // playing keeps its loop.
    if (mode == kWrapModes.end()) {
        engine::Log::Error("{}: unknown wrap mode \"{}\"; expected Default, Once, Loop, PingPong or ClampForever",
                           DebugName(), wrapMode);
        return;
    }
    auto* anim = animated ? animated->GetComponent<engine::Animation>() : nullptr;
    if (!anim) {
        if (animated) engine::Log::Error("{}: {} has no Animation to play \"{}\"", DebugName(), animated->Path(), name);
        else engine::Log::Error("{}: no animated object to play \"{}\"", DebugName(), name);
        return;
    }
    PlayAnimationBetween(anim, name, startTime, endTime, mode->second);
}

void CustomAnimation::StopAnimation() {
    // Must run before the fields are cleared, as it finds the loop through them. Once they are
    // null, enabling the component again does not bring the loop back.
    Unloop();
    _anim = nullptr;
    _state = nullptr;
}

void CustomAnimation::OnEnable() {
    // OnDisable lifts the loop but keeps player and state, which makes this possible. Before the
    // first play there is no state and nothing happens.
    if (engine::AnimationState* s = HeldState())
        s->SetSection(_startTime, _endTime, _wrapMode == engine::WrapMode::Loop);
}

}  // namespace ward
