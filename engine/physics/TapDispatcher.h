#pragma once
// Turns pointer presses and releases into taps on 3D objects (an engine service; Install is
// idempotent). It listens at priority 100, after the widgets, which consume presses that land on
// the UI. A press and its release make a tap when the pointer never strayed more than `slop`
// pixels from the press and both rays from the main camera hit the same object, as with a
// button: pressing one bed and releasing over the other taps neither. Every live component of
// that object then gets OnTap(), in the order they were added. Whoever needs the press itself
// (something that reacts as the finger lands) subscribes to `pressed`; whoever picks among
// objects it does not sit on (an exercise over the ward) subscribes to `tapped`.
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {

class Engine;
class GameObject;
struct InputEvent;

class TapDispatcher {
public:
    static constexpr int kPriority = 100;

    explicit TapDispatcher(Engine& engine);
    ~TapDispatcher();
    TapDispatcher(const TapDispatcher&) = delete;
    TapDispatcher& operator=(const TapDispatcher&) = delete;

    static TapDispatcher& Install(Engine& engine);

    float slop = 10;  // pixels; further than this and the gesture is a drag

    // Raised when a press lands on an object, before any release; it never consumes the press.
    Event<GameObject*> pressed;

    // One tap on a 3D object: where it was released and how far along the camera's ray the
    // object was hit, so a listener can keep to a shorter range than the camera's far plane.
    struct Tap {
        GameObject* object = nullptr;
        Vec2 screen;
        float distance = 0;
    };
    // Raised for every tap, after the object's own OnTap (while the object still exists).
    Event<const Tap&> tapped;

    // The object under a screen point, seen from the main camera; null without camera or hit.
    GameObject* Pick(Vec2 screen) const;

private:
    struct Press {
        int pointer;
        Vec2 at;
        Handle<GameObject> target;
        bool dragged;
    };
    bool OnInput(const InputEvent& e);
    void DeliverTap(GameObject& target);
    std::optional<RaycastHit> Hit(Vec2 screen) const;

    Engine& engine_;
    int handlerId_ = 0;
    std::vector<Press> presses_;  // one per pointer held down
};

}  // namespace engine
