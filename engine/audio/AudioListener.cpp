/*
 * Ties a listener component to AudioSystem: enabling adds it, disabling removes it, and a volume
 * change makes the system pass the master volume to the backend again.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* audio = engine().FindService<AudioSystem>()) audio->RefreshMasterVolume();
}

void AudioListener::OnEnable() { engine().Service<AudioSystem>().Add(this); }

void AudioListener::OnDisable() {
    if (AudioSystem* audio = engine().FindService<AudioSystem>()) audio->Remove(this);
}

}  // namespace engine
