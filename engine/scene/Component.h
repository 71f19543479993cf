#pragma once
// A behaviour attached to a GameObject. Hooks, in the order the engine calls them:
// Awake (once, when created on an active object, or on its first activation),
// OnEnable (each time shown), Start (before its first frame), Update (every frame),
// FixedUpdate (every 0.02 s physics step), OnDisable (each time hidden), OnDestroy.
// Inactive objects get no calls; routines stop when their component is hidden or destroyed.
#include <string>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }

    // Demangled class name without namespaces, e.g. "ScenarioFlowManager".
    std::string_view TypeName() const;
    std::string DebugName() const override;

    // Runs the routine's first step at once; later steps run in the routine phase of each frame.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // A tap (press and release without dragging) hit this object's collider.
    virtual void OnTap() {}

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool doomed_ = false;  // destroyed this frame, torn down at its end
};

}  // namespace engine
