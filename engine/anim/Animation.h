#pragma once
// Plays named clips on an object and its children. Each frame (as an engine Ticker, after the
// routines) it advances the playing states by the scaled frame time, moves cross-fade weights
// linearly, ends once-clips, starts queued clips, and writes the weight-blended pose of the
// playing states to the transforms their curves name. Deterministic: it uses only the engine
// clock. A clip name the player does not know is a log line, and the call does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/Component.h"

namespace engine {

class Animation : public Component, public Ticker {
public:
    enum class PlayMode { StopSameLayer, StopAll };
    enum class QueueMode { CompleteOthers, PlayNow };

    // Played when the player is shown, if set and nothing plays yet.
    std::string defaultClip;
    bool playAutomatically = true;

    // The state for the clip, named after it unless `name` is given; a second clip of the same
    // name replaces the first.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t clipCount() const { return states_.size(); }
    // Checked lookup: null and a log line for an unknown name.
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }
    // In the order the clips were added.
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Plays at full weight at once; the others of the layer (or all) stop. A clip already
    // playing goes on from where it is; a stopped one starts at its time (0 after a stop).
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool Play();  // the default clip
    // Fades `name` in and the others of the layer (or all) out over `fade` seconds; the weights
    // move linearly and a state that reaches weight 0 stops.
    bool CrossFade(std::string_view name, float fade = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // CompleteOthers: starts on the first frame after no state plays. PlayNow: plays it now.
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* CrossFadeQueued(std::string_view name, float fade = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    // Cross-fades to `name` from normalized time `start`; with `wrap` Loop the section from
    // `start` to `end` repeats (whatever the clip's own wrap mode), with any other wrap the clip
    // runs on past `end` as its wrap mode says.
    bool PlaySection(std::string_view name, float start, float end, WrapMode wrap, float fade = 0.3f);

    // Stopping rewinds. Stop() also forgets the queue.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);

    bool IsPlaying(std::string_view name);
    bool isPlaying() const;

    // Sets the player's wrap mode and that of every state.
    void SetWrapMode(WrapMode mode);
    WrapMode wrapMode() const { return wrapMode_; }

    // Writes the current pose now, without advancing time (after setting a state's time).
    void Sample();

    void Advance(const Clock& clock) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Queued {
        AnimationState* state;
        float fade;
        PlayMode mode;
    };
    struct Accum {
        Transform* target;
        CurveProperty property;
        Vec3 sum;
        Quat rot;
        float weight;
    };
    AnimationState* Find(std::string_view name) const;
    void StopOthers(const AnimationState* keep, PlayMode mode, float fade);
    void Start(AnimationState& s, float fade, PlayMode mode);
    WrapMode Resolve(const AnimationState& s) const;
    void WritePose();
    void Bind(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Queued> queue_;
    std::vector<Accum> accum_;  // reused every frame
    WrapMode wrapMode_ = WrapMode::Once;
    bool registered_ = false;
};

}  // namespace engine
