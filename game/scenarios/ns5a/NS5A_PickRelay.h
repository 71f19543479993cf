#pragma once
// Passes a tap on a 3D object (the engine's tap path: a press and release on the same object
// that no widget took) to whoever listens, with the object. The picking exercises put one on
// each object the student may pick.
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace ward {

class NS5A_PickRelay : public engine::Component {
public:
    engine::Event<engine::GameObject*> picked;

    // The relay on `object`, added (with a box collider when it has no collider) if missing.
    static NS5A_PickRelay* On(engine::GameObject& object);

    void OnTap() override { picked.Raise(&gameObject()); }
};

}  // namespace ward
