/*
 * Passes tapped objects on to a single handler, through a subscription to the engine's tap
 * dispatcher that lasts from Start to Stop.
 */
#include "game/ward/ScenePick.h"

#include "engine/Engine.h"

namespace ward {

void ScenePick::Start(engine::Engine& engine, Handler handler) {
    // Ends the earlier subscription while its token is still known; the new one overwrites token_
    // below.
    Stop();
    engine_ = &engine;
    token_ = engine::TapDispatcher::Install(engine).tapped.Subscribe([h = std::move(handler)](const engine::TapDispatcher::Tap& tap) {
        if (engine::GameObject* o = Picked(tap)) h(o);
    });
}

void ScenePick::Stop() {
    if (!engine_) return;
    // The dispatcher may be gone with its engine at shut-down.
    if (auto* taps = engine_->FindService<engine::TapDispatcher>()) taps->tapped.Unsubscribe(token_);
    engine_ = nullptr;
}

engine::GameObject* ScenePick::Picked(const engine::TapDispatcher::Tap& tap) { return tap.distance <= kRange ? tap.object : nullptr; }

}  // namespace ward
