#pragma once
// The audio state of one engine (an engine service): the backend, advanced once a frame, and the
// live listeners. The first listener enabled hears; its volume becomes the backend's master
// volume, and with no listener the master volume is 0 (sources still run, unheard).
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioListener;

class AudioSystem : public Ticker {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& backend() { return *backend_; }
    // Replaces the null backend; set it before anything plays, voices do not move across.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    // Listeners report here when shown, hidden or changed.
    void Add(AudioListener* l);
    void Remove(AudioListener* l);
    void RefreshMasterVolume();

    void Advance(const Clock& clock) override { backend_->Update(clock); }

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioListener*> listeners_;  // in order of enabling
};

}  // namespace engine
