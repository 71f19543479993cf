/*
 * Moves an item with the pointer and settles where it ends up on release. Drag start records the
 * parent and local position, each drag event shifts the item, and drag end either moves it under
 * the surface that took it or calls ReturnToStart. dragging_ guards the sequence: drag and end
 * events without a start are ignored, and OnDisable uses it to undo an unfinished drag.
 */
#include "engine/widgets/DragDropItem.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/UITransform.h"

namespace engine {

void DragDropItem::OnPointerDragStart(const PointerEvent&) {
    dragging_ = true;
    startParent_ = gameObject().parent();
    startPosition_ = transform().localPosition();
    dragStarted.Raise(this);
}

void DragDropItem::OnPointerDrag(const PointerEvent& e) {
    if (!dragging_) return;
    UITransform parent = UITransform::Of(gameObject().parent());
    Vec3 p = transform().localPosition();
    // The delta is divided by the parent's scale to give local units: 10 under a scale of 2 moves
    // the item by 5. A zero scale gives no movement on that axis.
    p.x += parent.scale.x != 0 ? e.delta.x / parent.scale.x : 0;
    p.y += parent.scale.y != 0 ? e.delta.y / parent.scale.y : 0;
    transform().SetLocalPosition(p);
}

void DragDropItem::OnPointerDragEnd(const PointerEvent& e) {
    if (!dragging_) return;
    // Cleared before any handler runs, so an item disabled by one is not sent back by OnDisable as
    // well.
    dragging_ = false;
    releasing.Raise(this);
    GameObject* surface = e.dropTarget;
    if (e.dropTaken && surface && !surface->IsDestroyed()) {
        GameObject* into = surface;
        if (auto* s = surface->GetComponent<DropSurface>(); s && s->container) into = s->container.Get();
        // Stays where it was released, now under the container.
        Vec2 at = UITransform::Of(&gameObject()).offset;
        // The old parent and the position are both read before SetParent. The old grid is laid out
        // afterwards, when the item no longer takes one of its cells.
        GameObject* oldParent = gameObject().parent();
        gameObject().SetParent(into);
        Vec2 local = UITransform::Of(into).Inverse(at);
        transform().SetLocalPosition({local.x, local.y, startPosition_.z});
        if (oldParent)
            if (Grid* g = oldParent->GetComponent<Grid>()) g->Reposition();
    } else {
        ReturnToStart();
    }
    // The surface is passed even when it did not keep the item, so a non-null surface does not
    // mean the item stayed.
    released.Raise(this, surface);
}

void DragDropItem::ReturnToStart() {
    GameObject* parent = startParent_.Get();
    // A null parent is restored only if the handle has not expired, meaning the item started
    // without one. If the start parent is gone, the item stays under its present parent.
    if (gameObject().parent() != parent && (parent || startParent_.Expired() == false)) gameObject().SetParent(parent);
    // Written before the grid lays out, since a grid sorted by position uses it to find the item's
    // cell.
    transform().SetLocalPosition(startPosition_);
    if (parent)
        if (Grid* g = parent->GetComponent<Grid>()) g->Reposition();
}

void DragDropItem::OnDisable() {
    // Hidden mid-drag: put it back, so it is where it belongs when shown again.
    if (dragging_) {
        dragging_ = false;
        ReturnToStart();
    }
}

}  // namespace engine
