/*
 * Plays voices through SDL_mixer while keeping their time itself. Open brings up the device and
 * builds the object; Start gets a converted chunk from ChunkFor, puts it on a free channel and
 * records the voice. Update moves positions by frame time and ends one-shots, halting their
 * channels through Silence. channelOwner_ holds the voice last started on each channel, so ending
 * an old voice does not halt the one that took over its channel. Chunks stay cached until the
 * destructor.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// A 16-bit PCM WAV image in memory, so SDL_mixer converts rate and channels for us.
std::vector<std::uint8_t> WavImage(const std::uint8_t* pcm, std::uint32_t bytes, int rate, int channels) {
    // 44 bytes of header, then the samples. The size at byte 4 leaves out the first 8 bytes, hence
    // 36 + bytes.
    std::vector<std::uint8_t> out(44 + bytes);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    put32(4, 36 + bytes);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, static_cast<std::uint16_t>(channels));
    put32(24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    put32(28, static_cast<std::uint32_t>(rate * channels * 2));
    put16(32, static_cast<std::uint16_t>(channels * 2));
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, bytes);
    if (bytes) std::memcpy(&out[44], pcm, bytes);
    return out;
}

// The final 1 makes SDL_mixer close the stream. The chunk holds its own converted samples, so
// `wav` may be destroyed after the call.
Mix_Chunk* LoadImage(const std::vector<std::uint8_t>& wav) {
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const Clock& clock, Locator locate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio: no audio subsystem ({}); the game stays silent", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warn("audio: no audio device ({}); the game stays silent", Mix_GetError());
        // Balances the SDL_InitSubSystem above, as no object will exist whose destructor does it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those requested, and Resampled needs the
    // real ones to describe chunk bytes correctly.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(clock, std::move(locate), rate, format, channels));
}

SdlAudioBackend::SdlAudioBackend(const Clock& clock, Locator locate, int rate, unsigned short format, int channels)
    : clock_(clock), locate_(std::move(locate)), rate_(rate), format_(format), channels_(channels), channelOwner_(kChannels, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels must stop before the chunks they read are freed.
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The base chunk is already in the device's format, so its bytes can be wrapped again only when
// that is the 16-bit format WavImage describes; otherwise the result is null and the voice is
// silent.
Mix_Chunk* SdlAudioBackend::Resampled(Mix_Chunk* base, float pitch) {
    // Declaring the samples at pitch × the device rate makes the conversion back speed them up.
    if (!base || format_ != AUDIO_S16SYS) return nullptr;
    // On a 44100 Hz device with pitch 2 the samples are labelled 88200 Hz; converting them to
    // 44100 halves their count, so they play in half the time.
    int rate = std::max(1, static_cast<int>(std::lround(rate_ * pitch)));
    return LoadImage(WavImage(base->abuf, base->alen, rate, channels_));
}

// Pitch is rounded to hundredths for the cache: 1.254 and 1.25 share key 125, and the first to
// arrive sets the actual rate. A key other than 100 is derived from the pitch 1 chunk, fetched by
// a recursive call that caches it too. Decoded samples take precedence over `file`.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    int hundredths = static_cast<int>(std::lround(pitch * 100));
    auto key = std::make_pair(clip.get(), hundredths);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (hundredths != 100) {
        chunk = Resampled(ChunkFor(clip, 1), pitch);
    } else if (!clip->samples.empty() && clip->frequency > 0 && clip->channels > 0) {
        std::vector<std::int16_t> pcm(clip->samples.size());
        // Clamping first keeps a sample such as 1.5 at 32767 instead of overflowing 16 bits.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767));
        chunk = LoadImage(WavImage(reinterpret_cast<const std::uint8_t*>(pcm.data()),
                                   static_cast<std::uint32_t>(pcm.size() * 2), clip->frequency, clip->channels));
    } else if (!clip->file.empty()) {
        std::string path = locate_ ? locate_(clip->file) : clip->file;
        if (!path.empty()) chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) Log::Warn("audio: clip \"{}\": cannot load \"{}\" ({}); it plays silently", clip->name, clip->file, Mix_GetError());
    }
    chunks_[key] = chunk;
    // The cache key is a raw address: if the clip were freed, a new one at the same address would
    // find the wrong chunk.
    held_.push_back(clip);
    return chunk;
}

AudioBackend::Voice SdlAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    Voice v = ++lastVoice_;
    VoiceState s{clip, settings, 0, false, clock_.CurrentFrame(), -1};
    // The floor of 0.05 applies to the sound only; the stored settings keep the requested pitch
    // for timing.
    if (Mix_Chunk* chunk = ChunkFor(clip, std::max(0.05f, settings.pitch))) {
        // Takes a free channel, or gives -1 when all are busy; the voice is recorded either way
        // and merely lacks sound.
        s.channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
        if (s.channel >= 0 && s.channel < kChannels) channelOwner_[static_cast<std::size_t>(s.channel)] = v;
        else s.channel = -1;
    }
    ApplyVolume(s);
    voices_[v] = std::move(s);
    return v;
}

void SdlAudioBackend::Silence(Voice voice, VoiceState& s) {
    // A channel that ended by itself may be playing another voice by now.
    if (s.channel >= 0 && channelOwner_[static_cast<std::size_t>(s.channel)] == voice) {
        Mix_HaltChannel(s.channel);
        channelOwner_[static_cast<std::size_t>(s.channel)] = 0;
    }
    s.channel = -1;
}

void SdlAudioBackend::Stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Silence(voice, it->second);
    voices_.erase(it);
}

void SdlAudioBackend::SetPaused(Voice voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = paused;
    if (it->second.channel >= 0) {
        if (paused) Mix_Pause(it->second.channel);
        else Mix_Resume(it->second.channel);
    }
}

void SdlAudioBackend::ApplyVolume(const VoiceState& s) const {
    if (s.channel < 0) return;
    // Voice volume 0.5 under master 0.5 gives 0.25, which is 32 on SDL_mixer's scale of 128.
    float v = std::clamp(s.settings.volume * masterVolume_, 0.0f, 1.0f);
    Mix_Volume(s.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.volume = volume;
        ApplyVolume(it->second);
    }
}

void SdlAudioBackend::SetPitch(Voice voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.pitch = pitch;
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    // Each channel holds the combined volume, so a new master value must be applied voice by
    // voice.
    for (auto& [v, s] : voices_) ApplyVolume(s);
}

float SdlAudioBackend::Position(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : static_cast<float>(it->second.position);
}

void SdlAudioBackend::Update(const Clock& clock) {
    // The same time rule as the null backend, so a scene runs alike with and without sound.
    constexpr double kEps = 1e-6;
    double dt = clock.unscaledDeltaTime();
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& s = it->second;
        if (!s.paused && s.startFrame != clock.CurrentFrame()) s.position += dt * std::max(0.0f, s.settings.pitch);
        double length = s.clip->length;
        if (s.settings.loop) {
            // With length 1.5, position 1.6 wraps to about 0.1; the max catches the slightly
            // negative result of a position just short of the end.
            if (length > 0 && s.position + kEps >= length) s.position = std::max(0.0, std::fmod(s.position + kEps, length) - kEps);
            ++it;
        } else if (s.position + kEps >= length) {
            // Frame time decides the end, so a channel still sounding is cut off here, while the
            // voice's entry still exists.
            Silence(it->first, s);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
