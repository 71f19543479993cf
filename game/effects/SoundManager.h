#pragma once
// The sound pool of the current scene: one shared source for one-shot effects (entry 0) and one
// source per looping sound, reused once that loop stops. A plain manager, reached through
// ManagerCenter::soundManager(); the pool hangs under the scene's listener and goes with its
// scene, and the next play after a scene change builds a new one.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ward {

class SoundManager {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    engine::Handle<engine::GameObject> sourceObject;
    std::vector<engine::Handle<engine::AudioSource>> sourceList;
    // True when the entry may take a new loop; entry 0 never is.
    std::vector<bool> isFreeList;

    void PlayOneShot(Clip clip, float pitch, float volume);
    // The index of the source that plays the loop; -1 without a pool.
    int PlayLoop(Clip clip, float pitch, float volume);
    // Ignores 0 (the one-shot source) and -1 (no pool).
    void StopLoop(int sourceId);
    // Builds the pool when it is missing: under the first enabled listener, else on a listener
    // added to the main (or any) camera. Without either there is no pool; false then.
    bool CreateMissingSourceObject();

private:
    engine::AudioSource* Entry(std::size_t index) const;
    static void Configure(engine::AudioSource& source, Clip clip, float pitch, float volume);
};

}  // namespace ward
