#pragma once
// Tap target with four looks: normal, hover, pressed and disabled, each a sprite name and a
// colour applied to its target widget (this object's widget unless `tweenTarget` is set).
// A tap runs the on-click callbacks in order. A disabled button ignores taps and is no tap
// target, so the tap goes to what lies under it.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class GameObject;
class Widget;

class Button : public Component, public PointerHandler {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Handle<GameObject> tweenTarget;
    // Empty: that state keeps the sprite it finds.
    std::string hoverSprite, pressedSprite, disabledSprite;
    Color hoverColor{0.88f, 0.78f, 0.59f, 1}, pressedColor{0.72f, 0.64f, 0.48f, 1}, disabledColor{0.5f, 0.5f, 0.5f, 1};
    // False: states change sprites only, never the colour.
    bool stateColors = true;

    std::vector<Callback> onClick;
    Event<Button*> clicked;
    void AddOnClick(Callback c) { onClick.push_back(std::move(c)); }

    // The normal state's sprite; applied at once when the button is in its normal state.
    const std::string& normalSprite() const { return normalSprite_; }
    void SetNormalSprite(std::string name);
    // The normal colour (taken from the target widget when the button is created).
    Color defaultColor() const { return defaultColor_; }
    void SetDefaultColor(Color c);
    // Normal, hover and pressed colours at once, applied now.
    void SetStateColors(Color normal, Color hover, Color pressed);

    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool on);
    State state() const { return state_; }
    void SetState(State s);

    // What a tap does: the callbacks, if the button is enabled.
    void Click();

    Widget* targetWidget() const;

    bool AcceptsPointer() const override { return isEnabled_; }
    int HandlerOrder() const override { return -5; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override { Click(); }
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

protected:
    void Awake() override;
    void OnEnable() override { Apply(); }

private:
    void Capture();
    void Apply();

    std::string normalSprite_;
    Color defaultColor_ = Color::White();
    bool captured_ = false, colorSet_ = false, hovered_ = false;
    bool isEnabled_ = true;
    State state_ = State::Normal;
};

}  // namespace engine
