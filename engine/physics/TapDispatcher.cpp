/*
 * Turns pointer events from the engine's input into taps on the objects that own the colliders. A
 * press is resolved to an object through the main camera's ray and remembered per pointer; a move
 * can only mark it as dragged; the release casts again and delivers the tap if the same object is
 * hit. Only a delivered tap consumes its event. Between events objects are held by handles, since
 * they may be destroyed meanwhile.
 */
#include "engine/physics/TapDispatcher.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/scene/Callback.h"

namespace engine {

TapDispatcher::TapDispatcher(Engine& engine) : engine_(engine) {
    handlerId_ = engine_.input().AddHandler(kPriority, [this](const InputEvent& e) { return OnInput(e); });
}

// The handler captures this, so it must be gone before the dispatcher is.
TapDispatcher::~TapDispatcher() { engine_.input().RemoveHandler(handlerId_); }

TapDispatcher& TapDispatcher::Install(Engine& engine) { return engine.Service<TapDispatcher>(); }

std::optional<RaycastHit> TapDispatcher::Hit(Vec2 screen) const {
    Camera* cam = Camera::Main(engine_);
    if (!cam) return std::nullopt;
    return Physics::Raycast(engine_, cam->ScreenPointToRay(screen), cam->farClipPlane);
}

GameObject* TapDispatcher::Pick(Vec2 screen) const {
    auto hit = Hit(screen);
    return hit ? &hit->collider->gameObject() : nullptr;
}

bool TapDispatcher::OnInput(const InputEvent& e) {
    using T = InputEvent::Type;
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == e.pointer; });
    switch (e.type) {
        case T::PointerDown: {
            GameObject* target = Pick(e.position);
            if (press != presses_.end()) presses_.erase(press);  // a lost release
            if (!target) return false;
            presses_.push_back({e.pointer, e.position, Handle<GameObject>(target), false});
            pressed.Raise(target);
            return false;
        }
        case T::PointerMove:
            // The mark is never taken back: a pointer that strays past slop and returns to the
            // start still makes no tap.
            if (press != presses_.end() && (e.position - press->at).Length() > slop) press->dragged = true;
            return false;
        case T::PointerUp: {
            if (press == presses_.end()) return false;
            // Copied because erase invalidates the iterator; erased before the checks below, so
            // the release ends the press whether or not it becomes a tap.
            Press p = *press;
            presses_.erase(press);
            if (p.dragged || (e.position - p.at).Length() > slop) return false;
            GameObject* target = p.target.Get();
            auto hit = Hit(e.position);
            if (!target || !hit || &hit->collider->gameObject() != target) return false;
            DeliverTap(*target);
            // OnTap may have destroyed the object, so the handle is asked again.
            if (GameObject* still = p.target.Get()) tapped.Raise(Tap{still, e.position, hit->distance});
            return true;
        }
        default: return false;
    }
}

void TapDispatcher::DeliverTap(GameObject& target) {
    Log::Debug("tap on {}", target.Path());
    // Handles: a tap handler may destroy or disable its neighbours.
    std::vector<Handle<Component>> receivers;
    for (auto& c : target.components())
        if (c->isActiveAndEnabled()) receivers.emplace_back(c.get());
    for (auto& h : receivers)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled())
            RunGuarded("OnTap of " + c->DebugName(), [c] { c->OnTap(); });
}

}  // namespace engine
