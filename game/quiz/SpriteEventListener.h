#pragma once
// Relays a sprite's drag start, drag and drag end to a scene script, with the sprite's object
// and the touch position in screen pixels (the drag also passes the toolkit's drag delta).
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {
class GameObject;
}

namespace ward {

class SpriteEventListener : public engine::Component, public engine::PointerHandler {
public:
    engine::Event<engine::GameObject*, engine::Vec2> OnEventOnDragStart;
    engine::Event<engine::GameObject*, engine::Vec2, engine::Vec2> OnEventOnDrag;
    engine::Event<engine::GameObject*, engine::Vec2> OnEventOnDragEnd;

    void OnDragStart();
    void OnDrag(engine::Vec2 delta);
    void OnDragEnd();

    bool AcceptsDrag() const override { return true; }
    void OnPointerDragStart(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnPointerDragEnd(const engine::PointerEvent& e) override;

private:
    engine::Vec2 touch_;  // screen pixels of the latest pointer event
};

}  // namespace ward
