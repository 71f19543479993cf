/*
 * Turns calls on a source into voices of the current audio backend. The source keeps one main
 * voice, started by Play, and a list of one-shot voices, each with its own volume scale and pause
 * flag. Volume, pitch, pause and stop are forwarded to both kinds by voice id, and OnDisable ends
 * them all through Stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

namespace engine {

AudioBackend& AudioSource::Backend() const { return engine().Service<AudioSystem>().backend(); }

void AudioSource::SetClip(std::string_view name) { clip_ = engine().Service<AudioClipLibrary>().Find(name); }

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioBackend& b = Backend();
    b.SetVolume(voice_, volume_);
    // The scale is kept per one-shot so that a new source volume does not wipe it out: source 0.5
    // with scale 1.5 gives 0.75.
    for (const OneShot& s : oneShots_) b.SetVolume(s.voice, volume_ * s.volumeScale);
}

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    AudioBackend& b = Backend();
    b.SetPitch(voice_, pitch_);
    for (const OneShot& s : oneShots_) b.SetPitch(s.voice, pitch_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warn("{}: cannot play while the source is hidden", DebugName());
        return;
    }
    if (!clip_) {
        Log::Debug("{}: Play without a clip", DebugName());
        return;
    }
    AudioBackend& b = Backend();
    // voice_ may be 0 or have ended long ago; the backends ignore ids they do not hold.
    b.Stop(voice_);
    voice_ = b.Start(clip_, {volume_, pitch_, loop});
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warn("{}: cannot play \"{}\" while the source is hidden", DebugName(), clip->name);
        return;
    }
    // Ended one-shots are dropped here, so the list does not grow with every sound played.
    PruneOneShots();
    volumeScale = std::max(0.0f, volumeScale);
    AudioBackend::Voice v = Backend().Start(std::move(clip), {volume_ * volumeScale, pitch_, false});
    // Voice 0 means that nothing was started, so there is nothing to track.
    if (v) oneShots_.push_back({v, volumeScale, false});
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    PlayOneShot(engine().Service<AudioClipLibrary>().Find(clipName), volumeScale);
}

void AudioSource::Stop() {
    // OnDisable comes through here, so a missing audio service is tolerated instead of required.
    AudioSystem* audio = engine().FindService<AudioSystem>();
    if (!audio) return;
    audio->backend().Stop(voice_);
    for (const OneShot& s : oneShots_) audio->backend().Stop(s.voice);
    voice_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioBackend& b = Backend();
    // The flag is set only for a voice still alive; an ended one has nothing to resume.
    if (voice_ && b.IsPlaying(voice_)) {
        b.SetPaused(voice_, true);
        paused_ = true;
    }
    for (OneShot& s : oneShots_) {
        b.SetPaused(s.voice, true);
        s.paused = true;
    }
}

void AudioSource::UnPause() {
    AudioBackend& b = Backend();
    b.SetPaused(voice_, false);
    paused_ = false;
    for (OneShot& s : oneShots_) {
        b.SetPaused(s.voice, false);
        s.paused = false;
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = engine().FindService<AudioSystem>();
    if (!audio) return false;
    AudioBackend& b = audio->backend();
    if (voice_ && !paused_ && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return !s.paused && b.IsPlaying(s.voice); });
}

float AudioSource::time() const {
    AudioSystem* audio = engine().FindService<AudioSystem>();
    return audio && voice_ ? audio->backend().Position(voice_) : 0.0f;
}

void AudioSource::PruneOneShots() {
    AudioBackend& b = Backend();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.IsPlaying(s.voice); });
}

// Runs on each enable, so a source with `playOnAwake` starts its clip from the beginning whenever
// it is shown again.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
