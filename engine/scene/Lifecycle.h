#pragma once
// Calls component hooks at the right moments and keeps the engine's component list.
// Internal to the engine: game code uses SetActive, SetEnabled, AddComponent and Destroy.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Component;
class GameObject;
class Engine;

class Lifecycle {
public:
    // Brings a component's hooks in line with its object's state: Awake and OnEnable when it
    // becomes live, OnDisable when it stops being live. Deferred while a template or a scene
    // is under construction, so builders can fill fields before Awake.
    static void Refresh(Component& c);
    static void RefreshTree(GameObject& root);
    static bool ShouldBeLive(const Component& c);
    static void CallStart(Component& c);
    static void CallUpdate(Component& c);
    static void CallFixedUpdate(Component& c);
    // OnDisable (if live) and OnDestroy (if awoken) for every component of the subtree.
    static void Teardown(GameObject& root);
    static void Teardown(Component& c);
    static void MarkDestroyed(GameObject& root);
    static bool Started(const Component& c) { return c.started_; }
    // Gets Update and FixedUpdate this frame: shown, started, not being destroyed.
    static bool Runs(const Component& c) { return c.live_ && c.started_ && !c.doomed_; }
    // Due for Start: shown and not started, not being destroyed.
    static bool StartDue(const Component& c) { return c.live_ && !c.started_ && !c.doomed_; }
    static bool Gone(const Component& c) { return c.destroyed_; }
    static void Doom(Component& c) { c.doomed_ = true; }
};

}  // namespace engine
