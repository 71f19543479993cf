#pragma once
// An on/off switch. Tapping flips it; toggles of the same non-zero group switch each other off,
// and a group's active toggle stays on when tapped unless optionCanBeNone. The active sprite
// (a check mark) is shown while it is on.
#include <vector>

#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class Engine;
class Widget;

class Toggle : public Component, public PointerHandler {
public:
    int group = 0;
    bool optionCanBeNone = false;
    Handle<Widget> activeSprite;

    std::vector<Callback> onChange;
    Event<Toggle*> changed;

    bool value() const { return value_; }
    // `notify` false: no callbacks (setting up a row without a reaction).
    void Set(bool on, bool notify = true);
    static Toggle* GetActiveToggle(Engine& engine, int group);

    int HandlerOrder() const override { return -10; }
    void OnPointerClick(const PointerEvent&) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowState();
    bool value_ = false;
};

}  // namespace engine
