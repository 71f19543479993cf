/*
 * Keeps a button's state and shows it on the target widget as a sprite and a colour. Pointer
 * events and SetIsEnabled go through SetState, which stores the state and calls Apply. Capture
 * first records the widget's own sprite and colour as the normal look, and has to run before Apply
 * overwrites them. Click is separate from the look and runs the callbacks.
 */
#include "engine/widgets/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine {

Widget* Button::targetWidget() const {
    GameObject* o = tweenTarget ? tweenTarget.Get() : &gameObject();
    return o->GetComponent<Widget>();
}

// Reads the widget once. captured_ is set even when no widget is found, so a widget added later is
// not read. A colour or sprite name already set by code is kept.
void Button::Capture() {
    if (captured_) return;
    captured_ = true;
    Widget* w = targetWidget();
    if (!w) return;
    if (!colorSet_) defaultColor_ = w->color();
    if (auto* s = dynamic_cast<Sprite*>(w); s && normalSprite_.empty()) normalSprite_ = s->spriteName();
}

void Button::Awake() { Capture(); }

void Button::SetNormalSprite(std::string name) {
    // Capturing first means a later capture cannot replace the name given here, even an empty one.
    Capture();
    normalSprite_ = std::move(name);
    if (state_ == State::Normal) Apply();
}

void Button::SetDefaultColor(Color c) {
    defaultColor_ = c;
    // Set before Apply, whose first Capture would otherwise replace the new colour with the
    // widget's.
    colorSet_ = true;
    Apply();
}

void Button::SetStateColors(Color normal, Color hover, Color pressed) {
    hoverColor = hover;
    pressedColor = pressed;
    // Comes last because it calls Apply, which needs the new hover and pressed colours in place.
    SetDefaultColor(normal);
}

void Button::SetIsEnabled(bool on) {
    // Stored before SetState, which turns any request into Disabled while this is false.
    isEnabled_ = on;
    SetState(on ? (hovered_ ? State::Hover : State::Normal) : State::Disabled);
}

void Button::SetState(State s) {
    if (!isEnabled_) s = State::Disabled;
    state_ = s;
    Apply();
}

void Button::Apply() {
    Capture();
    Widget* w = targetWidget();
    if (!w) return;
    const std::string* name = &normalSprite_;
    Color c = defaultColor_;
    switch (state_) {
        case State::Normal: break;
        case State::Hover: name = &hoverSprite; c = hoverColor; break;
        case State::Pressed: name = &pressedSprite; c = pressedColor; break;
        case State::Disabled: name = &disabledSprite; c = disabledColor; break;
    }
    if (auto* s = dynamic_cast<Sprite*>(w)) {
        // A state without a sprite of its own shows the normal one; if that is empty too, the
        // sprite is left alone.
        if (name->empty()) name = &normalSprite_;
        if (!name->empty() && s->spriteName() != *name) s->SetSpriteName(*name);
    }
    // With stateColors off, the normal colour is still written in the normal state.
    if (stateColors || state_ == State::Normal) w->SetColor(c);
}

void Button::Click() {
    if (!isEnabled_ || !isActiveAndEnabled()) return;
    auto calls = onClick;  // a callback may change the list
    for (const Callback& c : calls) c();
    clicked.Raise(this);
}

void Button::OnPointerDown(const PointerEvent&) { SetState(State::Pressed); }
void Button::OnPointerUp(const PointerEvent&) { SetState(hovered_ ? State::Hover : State::Normal); }
void Button::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    if (state_ != State::Pressed) SetState(State::Hover);
}
// While pressed, entering and leaving only update hovered_, and OnPointerUp then picks the look:
// press, slide off, release ends in Normal.
void Button::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    if (state_ != State::Pressed) SetState(State::Normal);
}

}  // namespace engine
