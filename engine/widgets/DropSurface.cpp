/*
 * Passes a dropped object to OnDrop, then raises dropped unless OnDrop destroyed this surface.
 */
#include "engine/widgets/DropSurface.h"

#include "engine/scene/GameObject.h"

namespace engine {

void DropSurface::OnPointerDrop(const PointerEvent& e) {
    Handle<DropSurface> self(this);
    OnDrop(e.dragged);
    if (self) dropped.Raise(&gameObject(), e.dragged);
}

}  // namespace engine
