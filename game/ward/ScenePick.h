#pragma once
// Picking a scene object by tap, for the exercises that choose among objects in the ward (the
// valve mask, the priorities, the vital signs). Picks come only from the engine's 3D tap path,
// where the widgets take their presses first, so a release on a dialog's tick, a button or a
// case-note tab picks nothing behind it; and only what is hit within `kRange` units of the
// main camera is picked.
//   OnEnable:  pick_.Start(engine(), [this](engine::GameObject* o) { OnPicked(o); });
//   OnDisable: pick_.Stop();
#include <functional>

#include "engine/physics/TapDispatcher.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ward {

class ScenePick {
public:
    static constexpr float kRange = 100;
    using Handler = std::function<void(engine::GameObject*)>;

    ScenePick() = default;
    ScenePick(const ScenePick&) = delete;
    ScenePick& operator=(const ScenePick&) = delete;
    ~ScenePick() { Stop(); }

    // `handler` gets each picked object from now on (a second Start replaces the first).
    void Start(engine::Engine& engine, Handler handler);
    void Stop();
    bool started() const { return engine_ != nullptr; }

    // What a tap picks: its object when hit within the range, else nothing.
    static engine::GameObject* Picked(const engine::TapDispatcher::Tap& tap);

private:
    engine::Engine* engine_ = nullptr;
    engine::Event<const engine::TapDispatcher::Tap&>::Token token_ = 0;
};

}  // namespace ward
