#include "game/effects/Sound.h"

#include "game/core/ManagerCenter.h"
#include "game/effects/SoundManager.h"

namespace ward {

void Sound::Play() {
    if (!audioClip) return;
    SoundManager& sounds = ManagerCenter::soundManager();
    if (!loop) {
        sounds.PlayOneShot(audioClip, pitch, volume);
        return;
    }
    if (playing) return;
    // Without a pool this records source -1, so a later Stop() still clears the record.
    sourceId = sounds.PlayLoop(audioClip, pitch, volume);
    playing = true;
}

void Sound::Stop() {
    if (!loop || !playing) return;
    ManagerCenter::soundManager().StopLoop(sourceId);
    playing = false;
}

}  // namespace ward
