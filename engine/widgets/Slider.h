#pragma once
// A value from 0 to 1 set by tapping or dragging along the widget on its object. The
// foreground shows it (a filled sprite's fill amount, else the widget's width or height) and
// the thumb moves with it. numberOfSteps > 1 snaps the value to that many steps.
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class GameObject;
class Widget;

class Slider : public Component, public PointerHandler {
public:
    enum class Direction { Horizontal, Vertical };

    Direction direction = Direction::Horizontal;
    Handle<Widget> foreground;
    Handle<GameObject> thumb;
    int numberOfSteps = 0;

    std::vector<Callback> onChange;
    Event<Slider*> changed;

    float value() const { return value_; }
    void SetValue(float v, bool notify = true);

    bool AcceptsDrag() const override { return true; }
    int HandlerOrder() const override { return -5; }
    void OnPointerDown(const PointerEvent& e) override { FromPointer(e); }
    void OnPointerDrag(const PointerEvent& e) override { FromPointer(e); }

protected:
    void Awake() override;
    // Shows the value on the foreground and thumb.
    virtual void UpdateVisuals();
    // Where along the track (0..1 from left or bottom) maps to which value.
    virtual float PointerToValue(float t) const { return t; }
    float fullLength_ = -1;  // the foreground's length at value 1

private:
    void FromPointer(const PointerEvent& e);
    float value_ = 0;
};

}  // namespace engine
