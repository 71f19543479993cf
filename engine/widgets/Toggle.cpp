/*
 * Keeps an on/off value and makes toggles of one group exclude each other, finding them through
 * the UISystem list that Awake joins and OnDestroy leaves.
 */
#include "engine/widgets/Toggle.h"

#include "engine/Engine.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Widget.h"

namespace engine {

void Toggle::Awake() {
    engine().Service<UISystem>().AddToggle(this);
    ShowState();
}

void Toggle::OnDestroy() {
    if (UISystem* ui = engine().FindService<UISystem>()) ui->RemoveToggle(this);
}

Toggle* Toggle::GetActiveToggle(Engine& engine, int group) {
    for (Toggle* t : engine.Service<UISystem>().TogglesInGroup(group))
        if (t->value_) return t;
    return nullptr;
}

void Toggle::ShowState() {
    if (Widget* w = activeSprite.Get()) w->SetAlpha(value_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool notify) {
    if (on == value_) return;
    // The others go off, and notify, before this one goes on, so their callbacks see no active
    // toggle in the group. Set(false) skips this loop, which ends the recursion.
    if (on && group != 0)
        for (Toggle* other : engine().Service<UISystem>().TogglesInGroup(group))
            if (other != this) other->Set(false, notify);
    value_ = on;
    ShowState();
    if (!notify) return;
    auto calls = onChange;
    for (const Callback& c : calls) c();
    changed.Raise(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (value_ && group != 0 && !optionCanBeNone) return;
    Set(!value_);
}

}  // namespace engine
