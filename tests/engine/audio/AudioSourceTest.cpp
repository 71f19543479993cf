/*
 * Plays clips through audio sources on a backend that counts voices without sound, and drives time
 * by running the engine for exact spans. A source turns Play and PlayOneShot into voices, which
 * the tests inspect through mixer(), while isPlaying() and time() describe the source's main clip
 * alone. Two clips of known length, 1.5 s and 1 s, make the expected end times easy to work out.
 * The last test covers listeners, which set the backend's master volume.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioSourceTest : public wardtest::EngineTest {
protected:
    // Members are initialized in the order declared, so the library reference must stay above the
    // two clips registered through it.
    AudioClipLibrary& clips = engine.Service<AudioClipLibrary>();
    std::shared_ptr<const AudioClip> breath = clips.Register("Breath", 1.5f);
    std::shared_ptr<const AudioClip> heart = clips.Register("Heart", 1.0f);
    AudioSource* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();

    // The cast is unchecked: it holds just as long as the fixture's engine runs its audio system
    // on the null backend.
    NullAudioBackend& mixer() { return static_cast<NullAudioBackend&>(engine.Service<AudioSystem>().backend()); }
};

TEST_F(AudioSourceTest, OneShotClipEndsWithEngineTime) {
    struct Case {
        float pitch, stillPlayingAt, endedAt;
    };
    // A clip lasts its length divided by the pitch: 1.5 s takes 0.75 s at pitch 2 and 3 s at pitch
    // 0.5. Each case probes 0.05 s before the end and then at the end.
    for (Case c : {Case{1, 1.45f, 1.5f}, Case{2, 0.7f, 0.75f}, Case{0.5f, 2.95f, 3.0f}}) {
        SCOPED_TRACE(c.pitch);
        source->SetClip(breath);
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        engine.RunFor(c.stillPlayingAt);
        EXPECT_TRUE(source->isPlaying());
        // time() counts seconds of the clip, not of the engine: 0.7 s at pitch 2 gives 1.4.
        EXPECT_NEAR(source->time(), c.stillPlayingAt * c.pitch, 1e-3);
        engine.RunFor(c.endedAt - c.stillPlayingAt);
        EXPECT_FALSE(source->isPlaying());
        // A finished source goes back to time 0 instead of resting at the clip's end.
        EXPECT_EQ(source->time(), 0);
        EXPECT_EQ(mixer().VoiceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, PlayStartedInUpdateCountsFromTheNextFrame) {
    // Starts the source from inside a frame's update, once; without the flag the clip would be
    // started again on every frame and never reach its end.
    struct Starter : Component {
        AudioSource* source = nullptr;
        bool done = false;
        void Update() override {
            if (!done) source->Play();
            done = true;
        }
    };
    source->SetClip(breath);
    engine.CreateObject("starter")->AddComponent<Starter>()->source = source;
    Frames(1);  // Play runs late in this frame
    // The frame in which Play was called adds nothing to the clip's time, so the full 1.5 s still
    // lies ahead: 1.45 s and then 0.05 s.
    EXPECT_EQ(source->time(), 0);
    engine.RunFor(1.45f);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFor(0.05f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndOneShotsLayerOnTop) {
    source->SetClip(heart);
    source->loop = true;
    source->SetVolume(0.8f);
    source->Play();
    engine.RunFor(2.5f);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 s into a 1 s loop is two full rounds and 0.5 s of the third.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);

    source->PlayOneShot(breath, 0.5f);
    source->PlayOneShot("Breath");
    // The loop was started first, so the one-shots are voices 2 and 3 in the lookups below. With
    // the source at volume 0.8, a scale of 0.5 gives 0.4 and no scale leaves 0.8.
    ASSERT_EQ(mixer().VoiceCount(), 3u);
    EXPECT_NEAR(mixer().Find(2)->settings.volume, 0.4f, 1e-6);  // volume times scale
    EXPECT_NEAR(mixer().Find(3)->settings.volume, 0.8f, 1e-6);
    EXPECT_FALSE(mixer().Find(2)->settings.loop);
    // Longer than the 1.5 s one-shots; the loop has then run 4.1 s in total, which wraps to 0.1.
    engine.RunFor(1.6f);
    EXPECT_EQ(mixer().VoiceCount(), 1u);  // the one-shots ended, the loop did not restart
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);

    source->Play();  // replaces its own voice
    EXPECT_EQ(mixer().VoiceCount(), 1u);
    source->PlayOneShot(breath);
    source->Stop();  // both kinds
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesTimeAndHidingStops) {
    source->SetClip(breath);
    source->Play();
    source->PlayOneShot(heart);
    engine.RunFor(0.5f);
    source->Pause();
    // A paused source does not count as playing, yet it keeps its voices and its position, as the
    // checks after the 2 s wait show.
    EXPECT_FALSE(source->isPlaying());
    engine.RunFor(2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    source->UnPause();
    engine.RunFor(0.5f);
    EXPECT_EQ(mixer().VoiceCount(), 1u);  // the 1 s one-shot ended after 1 s of play
    EXPECT_NEAR(source->time(), 1.0f, 1e-3);

    // Hiding the object drops the voices altogether, unlike Pause, which keeps them.
    source->gameObject().SetActive(false);
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    source->Play();  // refused while hidden
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    EXPECT_TRUE(log.Contains("hidden", LogLevel::Warn));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenShown) {
    AudioSource* music = nullptr;
    {
        // The clip and the flags are set while the construction scope is open, so they are in
        // place by the time the object comes alive at its end. Play on awake would otherwise have
        // no clip to start.
        Engine::Construction building(engine);
        music = engine.CreateObject("Music")->AddComponent<AudioSource>();
        music->SetClip(heart);
        music->loop = true;
        music->playOnAwake = true;
    }
    EXPECT_TRUE(music->isPlaying());
    music->gameObject().SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    // Showing the object again starts the music anew without a call to Play.
    music->gameObject().SetActive(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, MissingClipIsALogLineAndNothingPlays) {
    source->SetClip(breath);
    source->SetClip("Wheeze");
    // An unknown name clears the clip set before it, so Play has nothing to start rather than the
    // old Breath.
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_TRUE(log.Contains("\"Wheeze\"", LogLevel::Error));
    source->Play();
    log.Clear();
    source->PlayOneShot("Crackle", 1);
    EXPECT_TRUE(log.Contains("\"Crackle\"", LogLevel::Error));
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, FirstShownListenerSetsTheMasterVolume) {
    EXPECT_EQ(mixer().masterVolume(), 0);  // nobody hears
    auto* ears = engine.CreateObject("Camera")->AddComponent<AudioListener>();
    EXPECT_EQ(mixer().masterVolume(), 1);
    ears->SetVolume(0.25f);
    EXPECT_EQ(mixer().masterVolume(), 0.25f);

    auto* other = engine.CreateObject("Other")->AddComponent<AudioListener>();
    other->SetVolume(0.5f);
    EXPECT_TRUE(log.Contains("another audio listener", LogLevel::Warn));
    // The first listener stays in charge; the volume of the second is remembered but not applied
    // until the first is hidden, when 0.5 takes over.
    EXPECT_EQ(mixer().masterVolume(), 0.25f);
    ears->gameObject().SetActive(false);
    EXPECT_EQ(mixer().masterVolume(), 0.5f);
    // Disabling the component counts like hiding its object: with no listener left the master
    // volume falls back to 0.
    other->SetEnabled(false);
    EXPECT_EQ(mixer().masterVolume(), 0);
}

}  // namespace
