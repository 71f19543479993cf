/*
 * Owns the backend and keeps its master volume in step with the front listener. It registers as an
 * engine ticker for its whole life, which drives the backend's Update; each change of listener or
 * backend ends in RefreshMasterVolume.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backend_(std::make_unique<NullAudioBackend>(engine.clock())) {
    engine_.AddTicker(this);
    backend_->SetMasterVolume(0);
}

AudioSystem::~AudioSystem() { engine_.RemoveTicker(this); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    // A new backend knows nothing of the current listener, so its volume must be passed on.
    RefreshMasterVolume();
}

void AudioSystem::Add(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) return;
    listeners_.push_back(l);
    if (listeners_.size() > 1)
        Log::Warn("{}: another audio listener is active; {} keeps hearing", l->DebugName(),
                  listeners_.front()->DebugName());
    RefreshMasterVolume();
}

void AudioSystem::Remove(AudioListener* l) {
    // If the front listener leaves, the next in order takes over.
    std::erase(listeners_, l);
    RefreshMasterVolume();
}

void AudioSystem::RefreshMasterVolume() {
    AudioListener* l = listener();
    backend_->SetMasterVolume(l ? l->volume() : 0.0f);
}

}  // namespace engine
