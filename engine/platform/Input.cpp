/*
 * Collects input events and hands them out at the next Deliver, in the order they were queued.
 * Each event first updates the key and pointer state, then passes through the handlers by rising
 * priority until one consumes it, so the state is current even for consumed events. Key downs and
 * ups last until the next Deliver, held keys until their release.
 */
#include "engine/platform/Input.h"

#include <algorithm>

#include "engine/scene/Callback.h"

namespace engine {

void Input::QueueTap(Vec2 p) {
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.position = p;
    Queue(e);
    e.type = InputEvent::Type::PointerUp;
    Queue(e);
}

void Input::QueueKeyPress(Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    Queue(e);
    e.type = InputEvent::Type::KeyUp;
    Queue(e);
}

int Input::AddHandler(int priority, Handler h) {
    int id = nextId_++;
    handlers_.push_back({id, priority, std::move(h)});
    // Stable, so handlers of equal priority keep the order in which they were added.
    std::stable_sort(handlers_.begin(), handlers_.end(), [](auto& a, auto& b) { return a.priority < b.priority; });
    return id;
}

void Input::RemoveHandler(int id) {
    std::erase_if(handlers_, [id](auto& e) { return e.id == id; });
}

bool Input::GetKeyDown(Key k) const { return std::find(down_.begin(), down_.end(), k) != down_.end(); }
bool Input::GetKeyUp(Key k) const { return std::find(up_.begin(), up_.end(), k) != up_.end(); }
bool Input::GetKey(Key k) const { return std::find(held_.begin(), held_.end(), k) != held_.end(); }

void Input::Deliver() {
    // Cleared even when nothing is queued, or a key would seem newly pressed in later frames too.
    down_.clear();
    up_.clear();
    if (queue_.empty()) return;
    // Handlers may queue events while the loop below runs; after the swap those go to queue_ for
    // the next Deliver and leave the list being walked alone.
    delivering_.swap(queue_);
    queue_.clear();
    for (const InputEvent& e : delivering_) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                down_.push_back(e.key);
                // Several downs may come before one up; held_ keeps a single entry.
                if (!GetKey(e.key)) held_.push_back(e.key);
                break;
            case InputEvent::Type::KeyUp:
                up_.push_back(e.key);
                std::erase(held_, e.key);
                break;
            case InputEvent::Type::PointerDown:
                pointerHeld_ = true;
                pointer_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                pointerHeld_ = false;
                pointer_ = e.position;
                break;
            case InputEvent::Type::PointerMove:
                pointer_ = e.position;
                break;
            case InputEvent::Type::Text:
            case InputEvent::Type::Scroll: break;
        }
        // A handler may add or remove handlers; walk a copy.
        auto handlers = handlers_;
        for (auto& h : handlers) {
            bool consumed = false;
            RunGuarded("input handler", [&] { consumed = h.handler(e); });
            if (consumed) break;
        }
    }
    delivering_.clear();
}

}  // namespace engine
