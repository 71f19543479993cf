/*
 * Turns state flags into component hook calls. Refresh compares what a component should be with
 * its awoken_ and live_ flags and calls just the hooks that close the gap, so a repeat with
 * nothing changed calls nothing. Teardown runs the closing hooks, a parent's components before
 * those of its children.
 */
#include "engine/scene/Lifecycle.h"

#include "engine/Engine.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Stops an exception at the hook that threw it, so the remaining components still get theirs.
template <class F>
void Guard(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} in {}: {}", hook, c.DebugName(), e.what());
    } catch (...) {
        Log::Error("{} in {}: unknown exception", hook, c.DebugName());
    }
}

}  // namespace

bool Lifecycle::ShouldBeLive(const Component& c) {
    return c.enabled_ && !c.destroyed_ && c.gameObject_->activeInHierarchy() && !c.gameObject_->destroyed_;
}


void Lifecycle::Refresh(Component& c) {
    if (c.destroyed_) return;
    Engine& engine = c.engine();
    if (engine.Constructing()) {
        // No flag changes here, so a later Refresh still finds all the work to do.
        engine.pendingLifecycle_.push_back(&c);
        return;
    }
    GameObject& go = *c.gameObject_;
    // Awake depends on the object alone: a disabled component on an active object gets Awake but
    // not OnEnable.
    if (go.activeInHierarchy() && !go.destroyed_ && !c.awoken_) {
        // Set before the hook, so a Refresh triggered inside Awake does not call it again.
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Tested after Awake, which may have deactivated the object.
    if (ShouldBeLive(c) && c.awoken_) {
        if (!c.live_) {
            c.live_ = true;
            Guard(c, "OnEnable", [&] { c.OnEnable(); });
        }
    } else if (c.live_) {
        c.live_ = false;
        engine.routines().StopAll(&c);
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Lifecycle::RefreshTree(GameObject& root) {
    // Copies: a hook may add components or children.
    std::vector<Component*> comps;
    comps.reserve(root.components_.size());
    for (auto& c : root.components_) comps.push_back(c.get());
    for (Component* c : comps) Refresh(*c);
    std::vector<GameObject*> children = root.children_;
    for (GameObject* child : children) RefreshTree(*child);
}

void Lifecycle::CallStart(Component& c) {
    c.started_ = true;
    Guard(c, "Start", [&] { c.Start(); });
}

void Lifecycle::CallUpdate(Component& c) {
    Guard(c, "Update", [&] { c.Update(); });
}

void Lifecycle::CallFixedUpdate(Component& c) {
    Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); });
}

void Lifecycle::Teardown(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.engine().routines().StopAll(&c);
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Set before OnDestroy, so a Refresh from inside the hook returns at once.
    c.destroyed_ = true;
    if (c.awoken_) {
        c.awoken_ = false;
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    c.engine().routines().StopAll(&c);  // OnDestroy may not start any
}

void Lifecycle::Teardown(GameObject& root) {
    std::vector<Component*> comps;
    for (auto& c : root.components_) comps.push_back(c.get());
    for (Component* c : comps) Teardown(*c);
    std::vector<GameObject*> children = root.children_;
    for (GameObject* child : children) Teardown(*child);
}

// doomed_ ends Start and updates right away, while the component can stay live until Teardown runs
// its OnDisable.
void Lifecycle::MarkDestroyed(GameObject& root) {
    root.destroyed_ = true;
    for (auto& c : root.components_) c->doomed_ = true;
    for (GameObject* child : root.children_) MarkDestroyed(*child);
}

}  // namespace engine
