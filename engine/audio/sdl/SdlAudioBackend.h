#pragma once
// The window's mixer: SDL_mixer channels under the same voice rules as NullAudioBackend. A
// voice's life (when a one-shot ends, where a loop is) follows the engine's unscaled frame time,
// so the game behaves exactly as it does headless; the mixer only makes it heard. A clip plays
// its decoded samples, or its `file` found through `locate`; a clip with neither, or more
// voices than channels, plays silently and keeps time all the same.
// Pitch is applied when a voice starts (by resampling); later pitch changes only change time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    using Locator = std::function<std::string(const std::string& contentPath)>;

    // Null (and a log line) when no audio device opens; the caller keeps the null backend.
    static std::unique_ptr<SdlAudioBackend> Open(const Clock& clock, Locator locate);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    Voice Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetMasterVolume(float volume) override;
    bool IsPlaying(Voice voice) const override { return voices_.count(voice) > 0; }
    float Position(Voice voice) const override;
    void Update(const Clock& clock) override;

private:
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0;
        bool paused = false;
        long startFrame = 0;
        int channel = -1;  // -1: silent
    };
    SdlAudioBackend(const Clock& clock, Locator locate, int rate, unsigned short format, int channels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    Mix_Chunk* Resampled(Mix_Chunk* base, float pitch);
    void ApplyVolume(const VoiceState& s) const;
    void Silence(Voice voice, VoiceState& s);

    const Clock& clock_;
    Locator locate_;
    int rate_;
    unsigned short format_;
    int channels_;
    float masterVolume_ = 0;
    std::map<Voice, VoiceState> voices_;
    std::vector<Voice> channelOwner_;
    Voice lastVoice_ = 0;
    // Decoded clips by (clip, pitch in hundredths); null entries remember a failure.
    std::map<std::pair<const AudioClip*, int>, Mix_Chunk*> chunks_;
    std::vector<std::shared_ptr<const AudioClip>> held_;  // keeps cache keys alive
};

}  // namespace engine
