/*
 * Turns a pick of one object into an event. On() makes the object pickable and returns its single
 * relay; while that relay is enabled it drops picks of other objects and raises `picked` for its
 * own.
 */
#include "game/scenarios/ns5a/NS5A_PickRelay.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/Engine.h"

namespace ward {

NS5A_PickRelay* NS5A_PickRelay::On(engine::GameObject& object) {
    engine::TapDispatcher::Install(object.engine());
    if (auto* have = object.GetComponent<NS5A_PickRelay>()) return have;
    if (!object.GetComponent<engine::Collider>()) object.AddComponent<engine::BoxCollider>();
    return object.AddComponent<NS5A_PickRelay>();
}

void NS5A_PickRelay::OnEnable() {
    pick_.Start(engine(), [this](engine::GameObject* o) {
        if (o == &gameObject()) picked.Raise(o);
    });
}

void NS5A_PickRelay::OnDisable() { pick_.Stop(); }

}  // namespace ward
