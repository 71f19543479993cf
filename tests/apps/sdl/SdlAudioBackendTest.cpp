// The SDL mixer under the engine's voice rules, on SDL's silent "dummy" audio device: the
// mixer really plays, and its channels follow the engine's clock, not their own.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

namespace {

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = engine::SdlAudioBackend::Open(e.clock(), [](const std::string& path) {
            auto f = std::filesystem::path(WARDSIM_GENERATED_DIR) / path;
            return std::filesystem::exists(f) ? f.string() : std::string();
        });
        if (!backend) GTEST_SKIP() << "SDL could not open even its dummy audio device";
        backend->SetMasterVolume(1);
    }
    void TearDown() override {
        backend.reset();
        SDL_Quit();
    }
    // Frames of 1/60 s, advancing the backend as the engine's audio system does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            e.Tick(1.0f / 60.0f);
            backend->Update(e.clock());
        }
    }
    static std::shared_ptr<engine::AudioClip> Clip(std::string file, float length) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = file;
        c->file = std::move(file);
        c->length = length;
        return c;
    }
    engine::Engine e;
    std::unique_ptr<engine::SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, OneShotsEndWithTheEngineClockAndFreeTheirChannel) {
    auto voice = backend->Start(Clip("sounds/wheeze.wav", 1.5f), {});
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the generated wheeze did not reach the mixer";
    Frames(60);
    EXPECT_TRUE(backend->IsPlaying(voice));
    EXPECT_NEAR(backend->Position(voice), 1.0f, 1e-3f);  // started between frames: all 60 count
    Frames(31);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioBackendTest, LoopsWrapAndStopSilencesOnlyTheirOwnChannel) {
    auto loop = backend->Start(Clip("sounds/heartbeat.wav", 1.0f), {1, 1, true});
    auto shot = backend->Start(Clip("sounds/click.wav", 0.05f), {});
    EXPECT_EQ(Mix_Playing(-1), 2);
    Frames(90);
    EXPECT_TRUE(backend->IsPlaying(loop));
    EXPECT_FALSE(backend->IsPlaying(shot));
    EXPECT_LT(backend->Position(loop), 1.0f);
    // The one-shot's old channel may be another voice's by now; stopping it again is harmless.
    backend->Stop(shot);
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend->SetPaused(loop, true);
    Frames(30);
    float at = backend->Position(loop);
    Frames(30);
    EXPECT_EQ(backend->Position(loop), at);
    backend->Stop(loop);
    EXPECT_FALSE(backend->IsPlaying(loop));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioBackendTest, AClipThatCannotBeLoadedPlaysSilentlyAndKeepsTime) {
    auto voice = backend->Start(Clip("sounds/no_such_sound.wav", 0.5f), {});
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(backend->IsPlaying(voice));
    Frames(31);
    EXPECT_FALSE(backend->IsPlaying(voice));
    // Decoded samples play without a file; pitch 2 plays a resampled copy.
    auto tone = std::make_shared<engine::AudioClip>();
    tone->name = "tone";
    tone->length = 0.1f;
    tone->frequency = 8000;
    tone->channels = 1;
    tone->samples.assign(800, 0.25f);
    EXPECT_NE(backend->Start(tone, {1, 2, false}), 0u);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
