#pragma once
// One sound an exercise plays, as plain data on the component that owns it: a one-shot effect
// (every Play() is heard, none can be stopped) or a looping sound (Play() starts it once, Stop()
// ends it). Played through the sound manager's pool.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace ward {

struct Sound {
    std::shared_ptr<const engine::AudioClip> audioClip;  // none: silent
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    int sourceId = -1;

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
};

}  // namespace ward
