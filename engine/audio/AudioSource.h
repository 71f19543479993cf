#pragma once
// Plays clips through the engine's audio backend. Play() runs the source's own clip (looping
// when `loop`), replacing what it played before; PlayOneShot() layers a clip on top without
// touching it. Stop, Pause and UnPause act on both. Hiding the source stops it; showing it plays
// the clip when `playOnAwake` (set it in a builder, before the object is shown).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Read when playing starts.
    bool loop = false;
    bool playOnAwake = false;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    // From the clip library; a missing name is a log line and leaves no clip.
    void SetClip(std::string_view name);

    // These reach the voices already playing.
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);

    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // Something this source started is sounding (not paused, not ended).
    bool isPlaying() const;
    // Seconds into the clip started by Play(); 0 when it is not playing.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float volumeScale;
        bool paused;
    };
    AudioBackend& Backend() const;
    void PruneOneShots();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    AudioBackend::Voice voice_ = 0;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
