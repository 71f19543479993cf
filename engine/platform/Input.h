#pragma once
// Input for one engine: the front end queues events; the input phase of a frame hands them to
// the handlers (widgets first, then taps on 3D colliders) and keeps this frame's key states.
// Screen points are pixels with the origin at the top left and y growing downwards.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

// SelectAll is the front end's select-all chord (Ctrl+A, Cmd+A), not a key of its own.
enum class Key { Escape, Enter, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End, F11, SelectAll, Other };

struct InputEvent {
    // Scroll: a mouse wheel turned over `position`; `scroll` is in notches, y up (away from the user).
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Scroll };
    Type type = Type::PointerDown;
    Vec2 position;
    int pointer = 0;
    Key key = Key::Other;
    std::string text;
    Vec2 scroll;
};

class Input {
public:
    using Handler = std::function<bool(const InputEvent&)>;  // true: consumed

    void Queue(InputEvent e) { queue_.push_back(std::move(e)); }
    void QueueTap(Vec2 p);
    void QueueKeyPress(Key k);  // down and up in the same frame

    // Lower priorities see events first. Returns an id for RemoveHandler.
    int AddHandler(int priority, Handler h);
    void RemoveHandler(int id);

    // This frame's state, valid from the input phase until the next frame starts.
    bool GetKeyDown(Key k) const;
    bool GetKeyUp(Key k) const;
    bool GetKey(Key k) const;
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }

    // The input phase.
    void Deliver();

private:
    struct Entry {
        int id, priority;
        Handler handler;
    };
    std::vector<InputEvent> queue_, delivering_;
    std::vector<Entry> handlers_;
    std::vector<Key> down_, up_, held_;
    Vec2 pointer_;
    bool pointerHeld_ = false;
    int nextId_ = 1;
};

}  // namespace engine
