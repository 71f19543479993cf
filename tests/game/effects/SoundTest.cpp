/*
 * Checks the sound manager's pool of audio sources and the Sound objects that play through it. The
 * pool is built on the first play that needs it and hangs under the scene's listener or, failing
 * that, under a camera. Entry 0 is shared by the one-shots, while the entries from 1 on carry one
 * loop each; isFreeList runs in step with sourceList and marks those a new loop may take.
 * PlayLoop() returns the entry's index, and a looping Sound keeps it as sourceId so that Stop()
 * can find the source again.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/Camera.h"
#include "game/core/ManagerCenter.h"
#include "game/effects/Sound.h"
#include "game/effects/SoundManager.h"
#include "support/EngineFixture.h"

using namespace engine;
using ward::Sound;
using ward::SoundManager;

namespace {

// A ward with a main camera and no listener; fresh managers.
class SoundTest : public wardtest::EngineTest {
protected:
    GameObject* camera = nullptr;
    std::shared_ptr<const AudioClip> heart, lung, breath, tap;

    void SetUp() override {
        // The managers belong to ManagerCenter and not to the test's engine, so they are reset
        // before and after each test. Otherwise a sound manager could carry its pool into the next
        // test's engine.
        ward::ManagerCenter::Reset();
        ward::ManagerCenter::Provide<SoundManager>();
        camera = engine.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        auto& clips = engine.Service<AudioClipLibrary>();
        // The second value is the clip's length in seconds, which decides when a one-shot is over.
        heart = clips.Register("Heart", 0.8f);
        lung = clips.Register("Lung", 2.0f);
        breath = clips.Register("Breath", 3.0f);
        tap = clips.Register("Tap", 0.5f);
    }
    void TearDown() override { ward::ManagerCenter::Reset(); }

    SoundManager& sounds() { return ward::ManagerCenter::soundManager(); }
    // The cast is unchecked and holds only while the engine runs on the null backend, whose voices
    // the tests count.
    NullAudioBackend& mixer() { return static_cast<NullAudioBackend&>(engine.Service<AudioSystem>().backend()); }
    // An index beyond the pool throws in at(), but the source behind the handle must still exist,
    // since it is dereferenced without a test.
    AudioSource& source(int i) { return *sounds().sourceList.at(i).Get(); }
};

TEST_F(SoundTest, PoolHangsUnderTheCameraWhenTheSceneHasNoListener) {
    EXPECT_EQ(sounds().PlayLoop(heart, 1, 1), 1);
    ASSERT_TRUE(sounds().sourceObject);
    GameObject& pool = *sounds().sourceObject.Get();
    EXPECT_EQ(pool.name(), "AudioSource");
    EXPECT_EQ(pool.parent(), camera);
    EXPECT_EQ(pool.transform().localPosition(), (Vec3{0, 0, 0}));
    // The camera is given a listener of its own because the scene has none, and the audio system
    // takes it up.
    EXPECT_NE(camera->GetComponent<AudioListener>(), nullptr);
    EXPECT_EQ(engine.Service<AudioSystem>().listener(), camera->GetComponent<AudioListener>());
    // Entry 0 reads as taken although nothing plays on it: it is reserved for the one-shots and
    // must not be given to a loop. Entry 1 holds the heart loop.
    EXPECT_EQ(sounds().isFreeList, (std::vector<bool>{false, false}));
}

TEST_F(SoundTest, PoolHangsUnderAnEnabledListenerBeforeAnyCamera) {
    GameObject* ears = engine.CreateObject("Ears");
    ears->AddComponent<AudioListener>();
    // The listener is preferred to the main camera, which is therefore left without one.
    sounds().PlayOneShot(tap, 1, 1);
    ASSERT_TRUE(sounds().sourceObject);
    EXPECT_EQ(sounds().sourceObject->parent(), ears);
    EXPECT_EQ(camera->GetComponent<AudioListener>(), nullptr);
}

TEST_F(SoundTest, LoopsTakeTheLowestFreeSourceAndGrowThePoolOtherwise) {
    EXPECT_EQ(sounds().PlayLoop(heart, 1, 0.5f), 1);
    EXPECT_EQ(sounds().PlayLoop(lung, 1, 1), 2);
    sounds().StopLoop(1);
    EXPECT_FALSE(source(1).isPlaying());
    // A stopped loop frees its entry but the source stays in the pool, so the indices held by
    // other loops remain valid.
    EXPECT_EQ(sounds().isFreeList, (std::vector<bool>{false, true, false}));

    // Entry 1 is free, so it is taken before the pool grows to an entry 3. Clip, pitch and volume
    // must all be replaced, or the heart loop's volume of 0.5 would linger.
    EXPECT_EQ(sounds().PlayLoop(breath, 1.5f, 0.25f), 1);
    AudioSource& reused = source(1);
    EXPECT_EQ(reused.clip(), breath);
    EXPECT_TRUE(reused.loop);
    EXPECT_FLOAT_EQ(reused.pitch(), 1.5f);
    EXPECT_FLOAT_EQ(reused.volume(), 0.25f);
    EXPECT_EQ(sounds().sourceList.size(), 3u);

    // Loops run on past their clip's length.
    engine.RunFor(5);
    EXPECT_TRUE(source(1).isPlaying());
    EXPECT_TRUE(source(2).isPlaying());
}

TEST_F(SoundTest, OneShotsOverlapOnTheSharedSourceWhichNoStopReaches) {
    sounds().PlayOneShot(tap, 1, 1);
    // This adds a voice and does not cut off the first, but both follow the pitch of the source
    // they share. So the first tap also runs at pitch 2 and is over after 0.25 s, where at pitch 1
    // it would last 0.5 s.
    sounds().PlayOneShot(tap, 2, 0.5f);
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    EXPECT_FLOAT_EQ(source(0).pitch(), 2);  // the latest pitch rules entry 0
    // 0 is the shared source and -1 is what PlayLoop() returns when there is no pool; neither may
    // silence the one-shots.
    sounds().StopLoop(0);
    sounds().StopLoop(-1);
    EXPECT_TRUE(source(0).isPlaying());
    EXPECT_EQ(sounds().isFreeList, (std::vector<bool>{false}));
    // At pitch 2 the 0.5 s clip has ended after 0.25 s.
    engine.RunFor(0.3f);
    EXPECT_FALSE(source(0).isPlaying());
}

TEST_F(SoundTest, StopLoopOutsideThePoolIsALogLine) {
    sounds().PlayLoop(heart, 1, 1);
    sounds().StopLoop(7);
    EXPECT_TRUE(log.Contains("StopLoop(7)"));
    EXPECT_TRUE(source(1).isPlaying());
}

TEST_F(SoundTest, ThePoolGoesWithItsSceneAndTheNextPlayBuildsANewOne) {
    sounds().PlayLoop(heart, 1, 1);
    // The pool is a child of the camera and goes with it. The manager lives on, holding a handle
    // that now tests false.
    engine.Destroy(camera);
    Frames();
    EXPECT_FALSE(sounds().sourceObject);

    GameObject* next = engine.CreateObject("Camera2");
    next->AddComponent<Camera>();
    // The numbering starts again: entry 0 for the one-shots and entry 1 for this loop. A size of 2
    // shows that the old entries were dropped and not added to.
    EXPECT_EQ(sounds().PlayLoop(lung, 1, 1), 1);
    EXPECT_EQ(sounds().sourceObject->parent(), next);
    EXPECT_EQ(sounds().sourceList.size(), 2u);
}

TEST_F(SoundTest, WithoutListenerOrCameraThereIsNoPool) {
    engine.Destroy(camera);
    Frames();
    sounds().PlayOneShot(tap, 1, 1);
    EXPECT_EQ(sounds().PlayLoop(heart, 1, 1), -1);
    EXPECT_FALSE(sounds().sourceObject);
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    EXPECT_TRUE(log.Contains("no audio listener and no camera"));

    // The sound still records itself as playing on source -1; Stop clears that.
    Sound loop{heart, 1, 1, true};
    loop.Play();
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_EQ(loop.sourceId, -1);
    loop.Stop();
    EXPECT_FALSE(loop.isPlaying());
}

TEST_F(SoundTest, LoopingSoundStartsOnceAndStops) {
    // Volume comes before pitch here, the reverse of PlayLoop(clip, pitch, volume). The checks on
    // the voice below would catch a mix-up.
    Sound heartbeat{heart, 0.7f, 1.2f, true};
    heartbeat.Play();
    // A loop that is already playing ignores this call. Otherwise it would take a second source,
    // and the index needed to stop the first would be lost.
    heartbeat.Play();
    EXPECT_TRUE(heartbeat.isPlaying());
    EXPECT_EQ(heartbeat.sourceId, 1);
    EXPECT_EQ(sounds().sourceList.size(), 2u);
    EXPECT_EQ(mixer().VoiceCount(), 1u);
    const auto* voice = mixer().Find(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.volume, 0.7f);
    EXPECT_FLOAT_EQ(voice->settings.pitch, 1.2f);

    heartbeat.Stop();
    EXPECT_FALSE(heartbeat.isPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    EXPECT_TRUE(sounds().isFreeList[1]);
}

TEST_F(SoundTest, OneShotSoundsPlayEveryTimeAndCannotBeStopped) {
    Sound silent;  // no clip: nothing happens, not even a pool
    silent.loop = true;
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_FALSE(sounds().sourceObject);

    // Without the loop flag each Play() adds a voice on entry 0 and records nothing. isPlaying()
    // therefore stays false, and Stop() leaves both voices running.
    Sound click{tap, 1, 1, false};
    click.Play();
    click.Play();
    click.Stop();
    EXPECT_FALSE(click.isPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    EXPECT_EQ(sounds().sourceList.size(), 1u);
}

}  // namespace
