#pragma once
// Where drag-and-drop items are dropped. A released item is handed to OnDrop (override it,
// as a quiz's drop area does) and announced through `dropped` (surface, item). By default the
// item then goes back to where it started; with keepItem it stays, under `container` (or this
// object).
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class GameObject;

class DropSurface : public Component, public PointerHandler {
public:
    bool keepItem = false;
    Handle<GameObject> container;
    Event<GameObject*, GameObject*> dropped;

    // `dropObject` was released over this surface (a DragDropItem, or any dragged object).
    virtual void OnDrop(GameObject* dropObject) { (void)dropObject; }

    bool AcceptsDrop() const override { return true; }
    bool KeepsDropped() const override { return keepItem; }
    void OnPointerDrop(const PointerEvent& e) override;
};

}  // namespace engine
