#pragma once
// What a pointer handler is told about one press, drag or release.
#include "engine/math/Vec.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int pointer = 0;
    Vec2 screenPosition;  // pixels, origin top left, y down (as the front end reports them)
    Vec2 position;        // UI units in the root's space, origin at the screen centre, y up
    Vec2 delta;           // UI units moved since the previous drag event
    GameObject* pressed = nullptr;     // the object the press hit
    GameObject* dragged = nullptr;     // the object being dragged (drag and drop events)
    GameObject* dropTarget = nullptr;  // drag end: the object that received the drop, if any
    bool dropTaken = false;            // drag end: a drop surface kept the dragged object
};

}  // namespace engine
