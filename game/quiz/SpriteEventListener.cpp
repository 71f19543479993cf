/*
 * Turns the toolkit's pointer callbacks into events with the sprite's object and the touch
 * position, which is stored first because the drag methods take no position themselves.
 */
#include "game/quiz/SpriteEventListener.h"

#include "engine/scene/GameObject.h"

namespace ward {

// Public, so it can be called without a pointer event; it then passes the last stored position.
void SpriteEventListener::OnDragStart() {
    if (OnEventOnDragStart.Count() > 0) OnEventOnDragStart.Raise(&gameObject(), touch_);
}

void SpriteEventListener::OnDrag(engine::Vec2 delta) {
    if (OnEventOnDrag.Count() > 0) OnEventOnDrag.Raise(&gameObject(), touch_, delta);
}

void SpriteEventListener::OnDragEnd() {
    if (OnEventOnDragEnd.Count() > 0) OnEventOnDragEnd.Raise(&gameObject(), touch_);
}

void SpriteEventListener::OnPointerDragStart(const engine::PointerEvent& e) {
    touch_ = e.screenPosition;
    OnDragStart();
}

void SpriteEventListener::OnPointerDrag(const engine::PointerEvent& e) {
    touch_ = e.screenPosition;
    OnDrag(e.delta);
}

void SpriteEventListener::OnPointerDragEnd(const engine::PointerEvent& e) {
    touch_ = e.screenPosition;
    OnDragEnd();
}

}  // namespace ward
