#pragma once
// What the audio components need from a mixer. One backend per engine, owned by AudioSystem.
// Voices are small ids (0 is "none"); a voice lives from Start until its one-shot clip ends or it
// is stopped, paused or not. Calls with a voice that has ended are ignored.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class Clock;

struct VoiceSettings {
    float volume = 1;  // 0..1, before the listener's volume
    float pitch = 1;   // playback rate: 2 ends a clip in half its length
    bool loop = false;
};

class AudioBackend {
public:
    using Voice = unsigned;

    virtual ~AudioBackend() = default;

    virtual Voice Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    // The listener's volume, applied to every voice; 0 when no listener hears.
    virtual void SetMasterVolume(float volume) = 0;

    virtual bool IsPlaying(Voice voice) const = 0;
    // Seconds into the clip (wrapping for loops); 0 for a voice that has ended.
    virtual float Position(Voice voice) const = 0;

    // Once a frame on the main thread, after routines: reclaim ended voices, advance time.
    virtual void Update(const Clock&) {}
};

}  // namespace engine
