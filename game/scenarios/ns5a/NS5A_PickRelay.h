#pragma once
// Passes a pick of its object to whoever listens. Picks follow the ward's one rule
// (game/ward/ScenePick): the engine's 3D tap path, where widgets take their presses first, and
// only what is hit within ScenePick::kRange of the camera. The picking exercises put one on each
// object the student may pick.
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "game/ward/ScenePick.h"

namespace ward {

class NS5A_PickRelay : public engine::Component {
public:
    engine::Event<engine::GameObject*> picked;

    // The relay on `object`, added (with a box collider when it has no collider) if missing.
    static NS5A_PickRelay* On(engine::GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    ScenePick pick_;
};

}  // namespace ward
