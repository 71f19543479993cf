#pragma once
// Reports a tap on a 3D object: when a press lands on this object's collider, OnItmClicked is
// raised with the object itself. It reacts to the press, not to the release, so a finger that
// lands and then drags away has still clicked. Needs a collider on the same object.
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace ward {

class ItmClick : public engine::Component {
public:
    engine::Event<engine::GameObject*> OnItmClicked;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPressed(engine::GameObject* pressed);
};

}  // namespace ward
