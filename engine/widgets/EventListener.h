#pragma once
// Per-object pointer events for game scripts: click, press and release, hover, drag start,
// drag and drag end (with the pointer event: screen pixels, UI position, drag delta), and drops
// of other dragged objects onto this one. Drags and drops are taken only while someone
// listens to them, so a listener for clicks inside a scroll view leaves dragging to the view.
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class GameObject;

class EventListener : public Component, public PointerHandler {
public:
    Event<GameObject*> onClick;
    Event<GameObject*, bool> onPress;
    Event<GameObject*, bool> onHover;
    Event<GameObject*, const PointerEvent&> onDragStart, onDrag, onDragEnd;
    Event<GameObject*, GameObject*> onDrop;  // (this object, the dropped one)

    // The listener of `object`, added when it has none.
    static EventListener* Get(GameObject& object);

    bool AcceptsDrag() const override { return onDragStart.Count() + onDrag.Count() + onDragEnd.Count() > 0; }
    bool AcceptsDrop() const override { return onDrop.Count() > 0; }
    void OnPointerDown(const PointerEvent&) override { onPress.Raise(&gameObject(), true); }
    void OnPointerUp(const PointerEvent&) override { onPress.Raise(&gameObject(), false); }
    void OnPointerClick(const PointerEvent&) override { onClick.Raise(&gameObject()); }
    void OnPointerEnter(const PointerEvent&) override { onHover.Raise(&gameObject(), true); }
    void OnPointerExit(const PointerEvent&) override { onHover.Raise(&gameObject(), false); }
    void OnPointerDragStart(const PointerEvent& e) override { onDragStart.Raise(&gameObject(), e); }
    void OnPointerDrag(const PointerEvent& e) override { onDrag.Raise(&gameObject(), e); }
    void OnPointerDragEnd(const PointerEvent& e) override { onDragEnd.Raise(&gameObject(), e); }
    void OnPointerDrop(const PointerEvent& e) override { onDrop.Raise(&gameObject(), e.dragged); }
};

}  // namespace engine
