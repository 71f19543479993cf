#pragma once
// The ears of the scene: while shown, it makes sources audible at its volume. Usually on the
// main camera; when several are shown, the one shown first hears.
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1;
};

}  // namespace engine
