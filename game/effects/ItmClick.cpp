/*
 * Listens to the shared tap dispatcher while enabled and passes on only presses on its own object.
 */
#include "game/effects/ItmClick.h"

#include "engine/Engine.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/platform/Log.h"

namespace ward {

void ItmClick::OnEnable() { engine::TapDispatcher::Install(engine()).pressed.Subscribe(this, &ItmClick::OnPressed); }

void ItmClick::OnDisable() {
    // Looks the dispatcher up without installing one, so disabling does nothing when none is
    // there.
    if (auto* taps = engine().FindService<engine::TapDispatcher>()) taps->pressed.Unsubscribe(this, &ItmClick::OnPressed);
}

void ItmClick::OnPressed(engine::GameObject* pressed) {
    if (pressed != &gameObject()) return;
    engine::Log::Debug("ItmClick: {} clicked", gameObject().Path());
    OnItmClicked.Raise(&gameObject());
}

}  // namespace ward
