#pragma once
// An object the student drags. It follows the pointer; released over a drop surface, the
// surface is told (DropSurface::OnDrop). It goes back to where it started (same parent, same
// place; a grid parent lays out again) unless a surface that keeps items took it, in which
// case it moves under that surface's container where it was released.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class GameObject;

class DragDropItem : public Component, public PointerHandler {
public:
    bool isDragging() const { return dragging_; }

    Event<DragDropItem*> dragStarted;
    // At the release, while the item is still where it was let go (before it goes back or
    // moves under a surface): where it landed, for an exercise that judges the place.
    Event<DragDropItem*> releasing;
    // With the surface that received the drop, or null.
    Event<DragDropItem*, GameObject*> released;

    bool AcceptsDrag() const override { return true; }
    void OnPointerDragStart(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerDragEnd(const PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    void ReturnToStart();

    bool dragging_ = false;
    Handle<GameObject> startParent_;
    Vec3 startPosition_;
};

}  // namespace engine
