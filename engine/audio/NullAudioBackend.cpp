/*
 * Simulates playback with no sound, as a map from voice id to clip, settings and position. Start
 * adds an entry, Update advances the entries and erases finished one-shots, and being in the map
 * is what counts as playing. Calls with an unknown id do nothing or return zero or null.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Clock.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    // Ids count up from 1 and are not reused, so a stale id cannot reach a newer voice; 0 stays
    // free for "no voice".
    Voice v = ++lastVoice_;
    voices_[v] = VoiceState{std::move(clip), settings, 0, false, clock_.CurrentFrame()};
    return v;
}

void NullAudioBackend::SetPaused(Voice voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.volume = volume;
}

void NullAudioBackend::SetPitch(Voice voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.pitch = pitch;
}

float NullAudioBackend::Position(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : float(it->second.position);
}

const NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Update(const Clock& clock) {
    // Frame times are floats; the tolerance keeps 90 frames of 1/60 s from falling short of 1.5 s.
    constexpr double kEps = 1e-6;
    double dt = clock.unscaledDeltaTime();
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& s = it->second;
        if (!s.paused && s.startFrame != clock.CurrentFrame())
            s.position += dt * std::max(0.0f, s.settings.pitch);
        // A one-shot of length 0 ends at the first Update; a loop of length 0 stays and does not
        // wrap.
        double length = s.clip->length;
        if (s.settings.loop) {
            if (length > 0 && s.position + kEps >= length) {
                // With length 1.5, position 1.6 wraps to about 0.1. Position 1.4999995 wraps
                // within the tolerance to a tiny negative number, which the next line lifts to 0.
                s.position = std::fmod(s.position + kEps, length) - kEps;
                if (s.position < 0) s.position = 0;
            }
            ++it;
        } else if (s.position + kEps >= length) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
