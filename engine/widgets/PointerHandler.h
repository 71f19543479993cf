#pragma once
// Implemented by components that take taps and drags on their object's widget. The UI input
// handler finds them with GetComponents, so a component may mix this in next to Component.
// Only live (active and enabled) components are called.
#include "engine/widgets/PointerEvent.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // False: the object's widget is not a tap target on this handler's account (a disabled
    // button), so the tap goes to whatever lies under it.
    virtual bool AcceptsPointer() const { return true; }
    // Drags that start on this object, or on a child without drag handlers, come here.
    virtual bool AcceptsDrag() const { return false; }
    virtual bool AcceptsDrop() const { return false; }
    // A drop target that keeps what is dropped on it (the item does not go back).
    virtual bool KeepsDropped() const { return false; }
    // Toolkit widgets go first (a toggle flips before a game script reads it).
    virtual int HandlerOrder() const { return 0; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Press and release without dragging.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDragStart(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerDragEnd(const PointerEvent&) {}
    // `e.dragged` was released over this object.
    virtual void OnPointerDrop(const PointerEvent&) {}
    // A mouse wheel turned over this object (notches, y away from the user); true if taken.
    // Untaken, it goes on to the object's parents.
    virtual bool OnPointerScroll(Vec2) { return false; }
};

}  // namespace engine
