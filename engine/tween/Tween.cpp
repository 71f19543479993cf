/*
 * Turns frame time into a factor, shapes it and passes it to the subclass. Enabling registers the
 * tween as a ticker, and Advance then uses up the delay, moves the raw factor according to the
 * style and samples it. The raw factor and direction persist while the tween is disabled, so
 * playing can continue or turn round midway. On reaching the end of a once-style run, the final
 * value is written before the callbacks are called.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Accumulated frame steps land a hair short of 1; that still counts as the end.
constexpr float kEndSlack = 1e-5f;
}  // namespace

void Tween::OnEnable() {
    engine().AddTicker(this);
    registered_ = true;
}

void Tween::OnDisable() {
    if (registered_) engine().RemoveTicker(this);
    registered_ = false;
}

// Keeps the factor: a forward tween reversed at 0.3 runs from 0.3 back to 0.
void Tween::Play(bool forward) {
    direction_ = forward ? Direction::Forward : Direction::Reverse;
    SetEnabled(Prepare());
}

// Clearing started_ makes the next Advance count the delay again. The enabled state is left alone
// unless Prepare fails.
void Tween::ResetToBeginning() {
    started_ = false;
    factor_ = direction_ == Direction::Forward ? 0.0f : 1.0f;
    if (!Prepare()) {
        SetEnabled(false);
        return;
    }
    Sample(factor_, false);
}

// Resets delay, style and direction, which a reused tween may have changed, but keeps easing,
// curve and callbacks. Nothing is sampled here, so the caller can still set the start and end
// values afterwards.
void Tween::Restart(float d) {
    duration = d;
    delay = 0;
    style = Style::Once;
    direction_ = Direction::Forward;
    factor_ = 0;
    started_ = false;
    SetEnabled(true);
}

void Tween::Sample(float factor, bool isFinished) {
    OnUpdate(Shape(std::clamp(factor, 0.0f, 1.0f)), isFinished);
}

float Tween::Shape(float f) const {
    switch (method) {
        case Ease::Linear: break;
        case Ease::EaseIn: f = 1.0f - std::cos(f * kPi * 0.5f); break;
        case Ease::EaseOut: f = std::sin(f * kPi * 0.5f); break;
        // Slow at both ends: 0.25 gives about 0.09, 0.5 stays 0.5 and 0.75 gives about 0.91.
        case Ease::EaseInOut: f = f - std::sin(f * 2 * kPi) / (2 * kPi); break;
    }
    return curve ? curve(f) : f;
}

void Tween::Advance(const Clock& clock) {
    float dt = ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.1 s of delay left and a frame of 0.25 s, 0.15 s is played now.
        dt = -delayLeft_;  // the rest of this frame already plays
        delayLeft_ = 0;
    }
    // Without a duration the step is 2, enough to pass either end in one frame.
    float step = duration > 0 ? dt / duration : 2.0f;
    float sign = direction_ == Direction::Forward ? 1.0f : -1.0f;
    bool finished = false;
    switch (style) {
        case Style::Once:
            factor_ += sign * step;
            if (factor_ >= 1.0f - kEndSlack && direction_ == Direction::Forward) {
                factor_ = 1;
                finished = true;
            } else if (factor_ <= kEndSlack && direction_ == Direction::Reverse) {
                factor_ = 0;
                finished = true;
            }
            break;
        case Style::Loop:
            factor_ += sign * (step < 1 ? step : std::fmod(step, 1.0f));
            // Wraps in both directions: 1.2 becomes 0.2, and -0.2 becomes 0.8.
            factor_ -= std::floor(factor_);
            break;
        case Style::PingPong:
            // A full there-and-back is 2, so whole cycles are dropped. From 0.9 a step of 1.5
            // gives 2.4, folded to -0.4 and then to 0.4, moving forward again.
            factor_ += sign * (step < 2 ? step : std::fmod(step, 2.0f));
            // At most two bounces after the fmod.
            for (int i = 0; i < 2; ++i) {
                if (factor_ > 1) {
                    factor_ = 2 - factor_;
                    direction_ = Direction::Reverse;
                } else if (factor_ < 0) {
                    factor_ = -factor_;
                    direction_ = Direction::Forward;
                }
            }
            factor_ = std::clamp(factor_, 0.0f, 1.0f);
            break;
    }
    Sample(factor_, finished);
    if (finished) Finish();
}

void Tween::Finish() {
    // Disabled first, so a callback may play this tween again and keep it playing.
    SetEnabled(false);
    // Iterates over a copy, because callbacks may change the list; ones added meanwhile wait for
    // the next finish.
    auto due = onFinished_;
    for (auto& f : due) {
        // A callback removed or replaced by an earlier one in this finish does not run.
        bool still = std::any_of(onFinished_.begin(), onFinished_.end(),
                                 [&](const Finisher& x) { return x.id == f.id; });
        if (still) f.callback();
    }
}

void Tween::SetOnFinished(Callback callback) {
    onFinished_.clear();
    AddOnFinished(std::move(callback));
}

Tween::CallbackId Tween::AddOnFinished(Callback callback) {
    // 0 means nothing was added; real ids start at 1.
    if (!callback.IsSet()) return 0;
    onFinished_.push_back({++lastId_, std::move(callback)});
    return lastId_;
}

void Tween::RemoveOnFinished(CallbackId id) {
    std::erase_if(onFinished_, [&](const Finisher& f) { return f.id == id; });
}

void Tween::RemoveOnFinished(const Object* target) {
    std::erase_if(onFinished_, [&](const Finisher& f) { return f.callback.Target() == target; });
}

}  // namespace engine
