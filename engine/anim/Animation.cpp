/*
 * Turns a set of clip states into one pose per frame. The play calls only change a state's flags,
 * weight and time; transforms move later, when Advance runs and hands over to WritePose, or when
 * Sample is called. Advance starts a queued clip, steps fades and times, writes the pose, and only
 * then stops the states that ended. The states are owned by states_ while queue_ points into them,
 * so a removal has to edit both.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Disabling leaves the states as they are, so a player enabled again with a clip still running
// goes on with it instead of starting the default clip.
void Animation::OnEnable() {
    engine().AddTicker(this);
    registered_ = true;
    if (playAutomatically && !defaultClip.empty() && !isPlaying()) Play(defaultClip);
}

void Animation::OnDisable() {
    if (registered_) engine().RemoveTicker(this);
    registered_ = false;
}

// Replacing a name frees its old state, so pointers to that state die here and its queue entries
// go too.
AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Error("{}: AddClip without a clip", DebugName());
        return nullptr;
    }
    if (name.empty()) name = clip->name();
    RemoveClip(name);
    auto s = std::make_unique<AnimationState>(std::move(clip), std::move(name));
    states_.push_back(std::move(s));
    return states_.back().get();
}

void Animation::RemoveClip(std::string_view name) {
    AnimationState* s = Find(name);
    if (!s) return;
    // Queue entries hold raw state pointers, so they must go along with the state, or Advance
    // would later start a freed one.
    std::erase_if(queue_, [&](const Queued& q) { return q.state == s; });
    std::erase_if(states_, [&](const auto& p) { return p.get() == s; });
}

AnimationState* Animation::Find(std::string_view name) const {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::State(std::string_view name) {
    AnimationState* s = Find(name);
    if (!s) Log::Error("{}: no animation clip named '{}' ({} clips)", DebugName(), name, states_.size());
    return s;
}

// Falls back from the state to the player to Once, so callers get a concrete mode and not Default.
WrapMode Animation::Resolve(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    return wrapMode_ == WrapMode::Default ? WrapMode::Once : wrapMode_;
}

void Animation::StopOthers(const AnimationState* keep, PlayMode mode, float fade) {
    for (auto& p : states_) {
        AnimationState& o = *p;
        if (&o == keep || !o.enabled) continue;
        if (mode == PlayMode::StopSameLayer && o.layer != keep->layer) continue;
        // A fade starts from the present weight, so a state at 0.4 goes from 0.4 to 0. One at
        // weight 0 has nothing to fade and stops at once.
        if (fade > 0 && o.weight > 0) o.FadeTo(0, fade, true);
        else o.StopNow();
    }
}

// Leaves the time alone; callers that want the clip from its beginning rewind first. Without a
// fade, any fade still running is dropped so that it cannot pull the weight away from 1 again.
void Animation::Start(AnimationState& s, float fade, PlayMode mode) {
    s.enabled = true;
    s.endedThisFrame_ = false;
    if (fade > 0) {
        s.FadeTo(1, fade, false);
    } else {
        s.fading_ = false;
        s.weight = 1;
    }
    StopOthers(&s, mode, fade);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s) return false;
    Start(*s, 0, mode);
    return true;
}

bool Animation::Play() {
    if (defaultClip.empty()) {
        Log::Error("{}: Play without a clip name and no default clip", DebugName());
        return false;
    }
    return Play(defaultClip);
}

bool Animation::CrossFade(std::string_view name, float fade, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s) return false;
    Start(*s, std::max(fade, 0.0f), mode);
    return true;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    return CrossFadeQueued(name, 0, queue, mode);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fade, QueueMode queue, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s) return nullptr;
    if (queue == QueueMode::PlayNow) {
        // Start does not touch the time, so a clip that is already playing would otherwise go on
        // from the middle.
        s->Rewind();
        Start(*s, fade, mode);
    } else {
        // A clip has one state, so the pointer returned may be one that is playing now. Advance
        // rewinds it when its turn comes.
        queue_.push_back({s, fade, mode});
    }
    return s;
}

bool Animation::PlaySection(std::string_view name, float start, float end, WrapMode wrap, float fade) {
    AnimationState* s = State(name);
    if (!s) return false;
    Start(*s, std::max(fade, 0.0f), PlayMode::StopSameLayer);
    // The time is set in the same call, before a frame can show the old position: start 0.25 of a
    // 4 s clip gives 1 s.
    s->SetNormalizedTime(start);
    s->SetSection(start, end, wrap == WrapMode::Loop);
    return true;
}

// Resets the states but writes no pose, so the transforms stay as last written.
void Animation::Stop() {
    for (auto& s : states_) s->StopNow();
    queue_.clear();
}

// Queue entries for this clip remain, so it can still start later.
void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) s->StopNow();
}

void Animation::Rewind() {
    for (auto& s : states_) s->Rewind();
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = State(name)) s->Rewind();
}

bool Animation::IsPlaying(std::string_view name) {
    AnimationState* s = State(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

// Overwrites modes that states took from their clips. States added afterwards take their clip's
// mode again and use this one only if that is Default.
void Animation::SetWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    for (auto& s : states_) s->wrapMode = mode;
}

void Animation::Advance(const Clock& clock) {
    float dt = clock.deltaTime();
    // Queued clips whose turn came at the end of the last frame.
    while (!queue_.empty() && !isPlaying()) {
        // Start enables the state, which ends the loop, so one entry starts per frame. States
        // fading out and states on other layers count as playing and hold the queue back. The clip
        // started here also advances in this same call.
        Queued q = queue_.front();
        queue_.erase(queue_.begin());
        q.state->Rewind();
        Start(*q.state, q.fade, q.mode);
    }
    for (auto& p : states_) {
        AnimationState& s = *p;
        s.endedThisFrame_ = false;
        if (!s.enabled) continue;
        if (s.fading_) {
            s.fadeElapsed_ += dt;
            // Linear in elapsed time: fading from 1 to 0 over 0.3 s, a 0.1 s frame gives k = 1/3
            // and weight 0.67. A zero length finishes at once.
            float k = s.fadeLength_ > 0 ? std::min(1.0f, s.fadeElapsed_ / s.fadeLength_) : 1.0f;
            s.weight = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * k;
            if (k >= 1) {
                s.fading_ = false;
                if (s.stopAtZero_ && s.fadeTo_ <= 0) {
                    s.StopNow();
                    // StopNow has rewound the state; going on would add this frame's step to its
                    // time.
                    continue;
                }
            }
        }
        s.time += dt * s.speed;
        WrapMode mode = Resolve(s);
        // The section's own wrap decides, whatever the clip's: a once-clip's section loops too.
        if (s.sectionLoop_ && s.normalizedTime() >= s.sectionEnd_)
            s.SetNormalizedTime(s.sectionStart_);
        // Tested after the section jump, so a looping section that ends at 1 does not end a
        // once-clip. Playing backwards needs a time above 0 first, since from 0 the clip ends on
        // its first step.
        if (mode == WrapMode::Once && ((s.speed >= 0 && s.time >= s.length()) || (s.speed < 0 && s.time <= 0)))
            s.endedThisFrame_ = true;  // shows its last pose this frame, then stops
    }
    // The pose comes before the stops because StopNow zeroes time and weight, and the final pose
    // would be lost.
    WritePose();
    for (auto& p : states_)
        if (p->endedThisFrame_) p->StopNow();
}

void Animation::Sample() { WritePose(); }

// Looks up only the handles that are null, so a target that was destroyed or was not there yet is
// searched for again on each pose. The warning still comes once per curve.
void Animation::Bind(AnimationState& s) {
    const auto& curves = s.clip().curves();
    if (s.bindings_.size() != curves.size()) {
        s.bindings_.assign(curves.size(), Handle<GameObject>());
        s.missingLogged_.assign(curves.size(), false);
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (s.bindings_[i]) continue;
        const std::string& path = curves[i].path;
        GameObject* o = path.empty() ? &gameObject() : gameObject().Find(path);
        if (o) {
            s.bindings_[i] = o;
        } else if (!s.missingLogged_[i]) {
            s.missingLogged_[i] = true;
            Log::Warn("{}: clip '{}' animates '{}', which is not under '{}'", DebugName(), s.name(), path,
                      gameObject().Path());
        }
    }
}

// Sums the weighted values per transform and property, then writes each target once. Layers give
// no priority here; they matter only for which states a play call stops.
void Animation::WritePose() {
    accum_.clear();
    for (auto& p : states_) {
        AnimationState& s = *p;
        if ((!s.enabled && !s.endedThisFrame_) || s.weight <= 0 || s.clip().curves().empty()) continue;
        Bind(s);
        float t = s.SampleTime(Resolve(s));
        const auto& curves = s.clip().curves();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            GameObject* o = s.bindings_[i].Get();
            if (!o) continue;
            const AnimationCurve& c = curves[i];
            Transform* tr = &o->transform();
            auto it = std::find_if(accum_.begin(), accum_.end(),
                                   [&](const Accum& a) { return a.target == tr && a.property == c.property; });
            if (it == accum_.end()) {
                // The rotation starts as all zeros, not identity, so that it adds nothing to the
                // sum.
                accum_.push_back({tr, c.property, Vec3{}, Quat{0, 0, 0, 0}, 0});
                it = accum_.end() - 1;
            }
            float w = s.weight;
            // Added before the sign flip below, so the total stays positive for rotations too.
            it->weight += w;
            if (c.property == CurveProperty::Rotation) {
                Quat q = AnimationClip::Evaluate(c.rotKeys, t);
                Quat& r = it->rot;
                // Same hemisphere as what is summed so far, so opposite signs do not cancel.
                if (r.x * q.x + r.y * q.y + r.z * q.z + r.w * q.w < 0) w = -w;
                r = {r.x + q.x * w, r.y + q.y * w, r.z + q.z * w, r.w + q.w * w};
            } else {
                it->sum += AnimationClip::Evaluate(c.vecKeys, t) * w;
            }
        }
    }
    // Weights are normalised: a clip fading in alone shows fully.
    for (const Accum& a : accum_) {
        // Positions 0 and 6 with weights 0.5 and 1 give 6 / 1.5 = 4. Rotations are scaled to unit
        // length instead of divided by the weight; a sum of length 0 has no direction and leaves
        // the transform unchanged.
        if (a.weight <= 0) continue;
        switch (a.property) {
            case CurveProperty::Position: a.target->SetLocalPosition(a.sum / a.weight); break;
            case CurveProperty::Scale: a.target->SetLocalScale(a.sum / a.weight); break;
            case CurveProperty::Rotation: {
                const Quat& r = a.rot;
                float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
                if (n > 0) a.target->SetLocalRotation({r.x / n, r.y / n, r.z / n, r.w / n});
                break;
            }
        }
    }
}

}  // namespace engine
