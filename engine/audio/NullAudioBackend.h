#pragma once
// A silent mixer whose voices advance with the engine's unscaled frame time, exactly as a real
// one would: a 1.5 s one-shot has ended after 1.5 s of frames; a loop wraps its position. A voice
// started during a frame starts advancing with the next frame. Tests inspect it through Find.
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0;
        bool paused = false;
        long startFrame = 0;
    };

    explicit NullAudioBackend(const Clock& clock) : clock_(clock) {}

    Voice Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(Voice voice) override { voices_.erase(voice); }
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    bool IsPlaying(Voice voice) const override { return voices_.count(voice) > 0; }
    float Position(Voice voice) const override;
    void Update(const Clock& clock) override;

    const VoiceState* Find(Voice voice) const;
    std::size_t VoiceCount() const { return voices_.size(); }
    float masterVolume() const { return masterVolume_; }

private:
    const Clock& clock_;
    std::map<Voice, VoiceState> voices_;
    Voice lastVoice_ = 0;
    float masterVolume_ = 0;
};

}  // namespace engine
