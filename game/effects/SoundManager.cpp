/*
 * Plays clips through audio sources hung on the scene's listener. Both ways of playing first make
 * sure the pool exists, which rebuilds it when its object has gone. One-shots share entry 0; a
 * loop takes a free source or adds one and hands back its index, which the caller must keep to
 * stop it. The list of sources and the list of free flags run in parallel, so they have to grow
 * and empty together.
 */
#include "game/effects/SoundManager.h"

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Camera.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"

namespace ward {

bool SoundManager::CreateMissingSourceObject() {
    if (sourceObject) return true;
    engine::Engine* e = ManagerCenter::currentEngine();
    if (!e) return false;
    engine::GameObject* ears = nullptr;
    if (engine::AudioListener* l = e->Service<engine::AudioSystem>().listener()) {
        ears = &l->gameObject();
    } else if (engine::Camera* cam = engine::Camera::Main(*e)) {
        cam->gameObject().AddComponent<engine::AudioListener>();
        ears = &cam->gameObject();
    } else {
        engine::Log::Warn("SoundManager: no audio listener and no camera in the scene; sounds stay silent");
        return false;
    }
    engine::GameObject* go = e->CreateObject("AudioSource", ears);
    go->transform().SetLocalPosition({0, 0, 0});
    sourceObject = go;
    // Entries left from an earlier pool belong to an object that is gone; with them cleared, loop
    // numbers start at 1 again.
    sourceList.clear();
    isFreeList.clear();
    sourceList.emplace_back(go->AddComponent<engine::AudioSource>());
    isFreeList.push_back(false);
    return true;
}

engine::AudioSource* SoundManager::Entry(std::size_t index) const {
    return index < sourceList.size() ? sourceList[index].Get() : nullptr;
}

void SoundManager::Configure(engine::AudioSource& source, Clip clip, float pitch, float volume) {
    source.SetClip(std::move(clip));
    source.SetPitch(pitch);
    source.SetVolume(volume);
    source.loop = true;
    source.Play();
}

void SoundManager::PlayOneShot(Clip clip, float pitch, float volume) {
    if (!CreateMissingSourceObject()) return;
    engine::AudioSource* shared = Entry(0);
    if (!shared) {
        engine::Log::Error("SoundManager: the one-shot source is gone");
        return;
    }
    shared->SetPitch(pitch);
    shared->PlayOneShot(std::move(clip), volume);
}

int SoundManager::PlayLoop(Clip clip, float pitch, float volume) {
    if (!CreateMissingSourceObject()) return -1;
    // Starts at 1 to pass over the one-shot source. With loops 1 and 2 playing and 1 then stopped,
    // the next loop gets 1 and the one after it gets 3.
    for (std::size_t i = 1; i < sourceList.size(); ++i) {
        if (!isFreeList[i]) continue;
        engine::AudioSource* s = Entry(i);
        if (!s) continue;  // destroyed by hand: never reused
        Configure(*s, std::move(clip), pitch, volume);
        isFreeList[i] = false;
        return static_cast<int>(i);
    }
    auto* s = sourceObject->AddComponent<engine::AudioSource>();
    Configure(*s, std::move(clip), pitch, volume);
    sourceList.emplace_back(s);
    isFreeList.push_back(false);
    return static_cast<int>(sourceList.size() - 1);
}

void SoundManager::StopLoop(int sourceId) {
    if (sourceId <= 0) return;
    if (static_cast<std::size_t>(sourceId) >= sourceList.size()) {
        engine::Log::Error("SoundManager: StopLoop({}) but the pool has {} sources", sourceId, sourceList.size());
        return;
    }
    // The slot is marked free even when its source was destroyed; PlayLoop passes over it, and the
    // other indexes stay as they are.
    if (engine::AudioSource* s = Entry(sourceId)) s->Stop();
    isFreeList[sourceId] = true;
}

}  // namespace ward
