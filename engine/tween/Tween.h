#pragma once
// Base of the tweens: drives a factor from 0 to 1 (or back) over `duration` seconds after
// `delay`, shaped by an easing, and hands the shaped factor to the subclass, which writes its
// value (position, colour, ...). While enabled it is an engine Ticker, so it advances after
// the routines of each frame. A once-style tween that reaches its end disables itself and then
// runs its finish callbacks, each once; a callback may replace the list or play this tween or
// another one again.
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Tween : public Component, public Ticker {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };
    enum class Direction { Reverse = -1, Forward = 1 };
    using CallbackId = int;

    float duration = 1.0f;
    float delay = 0.0f;  // counted from the first frame after a reset or Begin
    Style style = Style::Once;
    Ease method = Ease::Linear;
    bool ignoreTimeScale = false;
    // Optional shaping after the easing (the editor's curve); maps 0..1 to a value.
    std::function<float(float)> curve;

    float tweenFactor() const { return factor_; }
    Direction direction() const { return direction_; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Plays on from the current factor in the given direction.
    void Play(bool forward);
    void Toggle() { Play(direction_ == Direction::Reverse); }
    // Back to the start of the current direction (0 forward, 1 reverse), sampled at once.
    void ResetToBeginning();
    // Writes the value for `factor` (0..1, before easing) without changing the play state.
    void Sample(float factor, bool isFinished = false);

    // The finish callback list.
    void SetOnFinished(Callback callback);  // replaces the list
    CallbackId AddOnFinished(Callback callback);
    void RemoveOnFinished(CallbackId id);
    void RemoveOnFinished(const Object* target);  // every callback of that target
    void ClearOnFinished() { onFinished_.clear(); }
    std::size_t onFinishedCount() const { return onFinished_.size(); }

    // The start or end value becomes what the target shows now.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // Adds T to `go`, or reuses the one it has, and starts it once forward from factor 0 over
    // `duration` (0 finishes on the next frame). The finish callbacks are kept.
    template <class T>
    static T* Begin(GameObject& go, float duration) {
        T* t = go.GetComponent<T>();
        if (!t) t = go.AddComponent<T>();
        t->Restart(duration);
        return t;
    }

    void Advance(const Clock& clock) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // `factor` is already eased.
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // Runs before playing starts or restarts (a path resolves its waypoints here); false: the
    // tween cannot play and stays disabled.
    virtual bool Prepare() { return true; }

private:
    void Restart(float duration);
    void Finish();
    float Shape(float f) const;

    struct Finisher {
        CallbackId id;
        Callback callback;
    };
    float factor_ = 0;
    Direction direction_ = Direction::Forward;
    bool started_ = false;
    float delayLeft_ = 0;
    bool registered_ = false;
    std::vector<Finisher> onFinished_;
    CallbackId lastId_ = 0;
};

}  // namespace engine
