/*
 * Routes input events to the widgets under the pointer or in focus, and holds the roots, toggles
 * and focus they share. OnInput sorts the events by type; positions are resolved by EnsureLayout
 * and then Raycast, and the objects found are called through Dispatch. Each pointer has a record
 * from press to release: the press fixes the target, a move past the threshold makes it a drag,
 * and a release without a drag is a click.
 */
#include "engine/widgets/UISystem.h"

#include <algorithm>

#include "engine/physics/Camera.h"
#include "engine/platform/Input.h"
#include "engine/scene/Callback.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/FixedFontMetrics.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/UITransform.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/Widget.h"

namespace engine {
namespace {

// Live pointer handlers of `o`, toolkit widgets first.
std::vector<PointerHandler*> HandlersOf(GameObject* o) {
    std::vector<PointerHandler*> out;
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return out;
    for (auto& c : o->components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    // The stable sort keeps component order among equal values; a Toggle (-10) thus comes before a
    // Slider (-5).
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->HandlerOrder() < b->HandlerOrder(); });
    return out;
}

// Calls every live handler on the object, in HandlerOrder. The handle is tested before each call,
// so the rest are skipped once a handler has destroyed the object.
template <class F>
void Dispatch(GameObject* o, F&& call) {
    if (!o) return;
    Handle<GameObject> guard(o);
    for (PointerHandler* h : HandlersOf(o)) {
        if (!guard) return;
        RunGuarded(o->Path(), [&] { call(*h); });
    }
}

// From `o` up to the root, the first object with a handler that takes drags (or drops).
GameObject* FindUp(GameObject* o, bool (PointerHandler::*accepts)() const) {
    for (; o; o = o->parent()) {
        // The search ends at the UIRoot's object without asking its own handlers.
        if (o->GetComponent<UIRoot>()) return nullptr;
        for (PointerHandler* h : HandlersOf(o))
            if ((h->*accepts)()) return o;
    }
    return nullptr;
}

}  // namespace

// Registers for input and for the tick; the destructor undoes both, as the input handler captures
// this.
UISystem::UISystem(Engine& engine) : engine_(engine), metrics_(std::make_shared<FixedFontMetrics>()) {
    handlerId_ = engine_.input().AddHandler(kInputPriority, [this](const InputEvent& e) { return OnInput(e); });
    engine_.AddTicker(this);
    worldToScreen = [this](Vec3 p) -> std::optional<Vec2> {
        Camera* cam = Camera::Main(engine_);
        if (!cam) return std::nullopt;
        Vec3 s = cam->WorldToScreenPoint(p);
        // A point at or behind the camera plane has no usable screen position.
        if (s.z <= 0) return std::nullopt;
        return Vec2{s.x, s.y};
    };
}

UISystem::~UISystem() {
    engine_.input().RemoveHandler(handlerId_);
    engine_.RemoveTicker(this);
}

void UISystem::AddRoot(UIRoot* root) {
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
    rootsChanged_ = true;
}

void UISystem::RemoveRoot(UIRoot* root) {
    std::erase(roots_, root);
    rootsChanged_ = true;
    // Pointers pressed in this root lose it, so later moves and releases neither use the removed
    // root nor reach handlers, though they still count as consumed.
    for (Pointer& p : pointers_)
        if (p.root == root) p.root = nullptr;
}

void UISystem::SetFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
    if (metrics) metrics_ = std::move(metrics);
}

void UISystem::Layout() {
    rootsChanged_ = false;
    layoutFrame_ = engine_.clock().frameCount();
    // Iterates over a copy, so a root added or removed during the layout does not upset the loop.
    auto roots = roots_;
    for (UIRoot* r : roots) r->Layout();
}

// Makes sure the entries are recent enough to raycast. A layout made in frame 10 still serves
// input in frame 11 (10 < 10 is false), but in frame 12 it is redone (10 < 11).
void UISystem::EnsureLayout() {
    // The tick lays out after tweens, so the input of the next frame meets what the screen
    // shows. Before the first tick, or after a root came or went, lay out now.
    if (rootsChanged_ || layoutFrame_ < engine_.clock().frameCount() - 1) Layout();
}

// Caches by exact dynamic type which roles a component has, so the dynamic_casts run once per type
// and not for every component in every layout.
const UISystem::Roles& UISystem::RolesOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    for (auto& [t, r] : roles_)
        if (t == type) return r;
    Roles r;
    r.widget = dynamic_cast<const Widget*>(&c) != nullptr;
    r.panel = dynamic_cast<const Panel*>(&c) != nullptr;
    roles_.emplace_back(type, r);
    return roles_.back().second;
}

void UISystem::Advance(const Clock&) { Layout(); }

UISystem::Hit UISystem::Raycast(Vec2 screen, const GameObject* exclude) {
    Hit hit;
    // A later root replaces the hit of an earlier one, so the root added last is on top;
    // ScrollUnder goes through the roots in reverse for the same reason.
    for (UIRoot* r : roots_)
        if (const UIRoot::Entry* e = r->Raycast(r->ScreenToUI(screen), exclude)) hit = {r, e};
    return hit;
}

void UISystem::SetFocus(InputField* field) {
    InputField* old = focus_.Get();
    if (old == field) return;
    // The focus is changed before either field is told, so both callbacks already find the new
    // state. The old field hears first.
    focus_ = field;
    if (old) old->OnFocusChanged(false);
    if (field) field->OnFocusChanged(true);
}

void UISystem::AddToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void UISystem::RemoveToggle(Toggle* t) { std::erase(toggles_, t); }

std::vector<Toggle*> UISystem::TogglesInGroup(int group) const {
    std::vector<Toggle*> out;
    // Group 0 means ungrouped, so it never yields members.
    if (group == 0) return out;
    for (Toggle* t : toggles_)
        if (t->group == group) out.push_back(t);
    return out;
}

UISystem::Pointer& UISystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

bool UISystem::OnInput(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown: return OnPointerDown(e);
        case InputEvent::Type::PointerMove: return OnPointerMove(e);
        case InputEvent::Type::PointerUp: return OnPointerUp(e);
        case InputEvent::Type::Scroll: return OnScroll(e);
        default: return OnKey(e);
    }
}

// Starts a press: the pointer's record is reset, focus moves to the pressed field or is cleared,
// and the hit object becomes the target of the whole gesture. A press on nothing returns false and
// leaves the pointer not down, so its moves count as hovering and its release is ignored.
bool UISystem::OnPointerDown(const InputEvent& e) {
    pointer_ = e.position;
    EnsureLayout();
    Hit hit = Raycast(e.position);
    Pointer& p = PointerFor(e.pointer);
    p = Pointer{};
    p.id = e.pointer;
    p.last = p.pressAt = e.position;
    lastPressed_ = hit.object();
    if (!hit) {
        SetFocus(nullptr);
        return false;
    }
    p.down = true;
    p.root = hit.root;
    p.pressed = hit.object();
    InputField* field = hit.object()->GetComponent<InputField>();
    SetFocus(field && field->isActiveAndEnabled() ? field : nullptr);
    PointerEvent ev{e.pointer, e.position, hit.root->ScreenToUI(e.position), {}, hit.object()};
    Dispatch(hit.object(), [&](PointerHandler& h) { h.OnPointerDown(ev); });
    return true;
}

bool UISystem::OnPointerMove(const InputEvent& e) {
    pointer_ = e.position;
    Pointer* found = nullptr;
    for (Pointer& q : pointers_)
        if (q.id == e.pointer && q.down) found = &q;
    if (!found) {
        // A pointer that is not pressed only hovers, so hover does not change while a press or
        // drag is under way.
        Pointer& p = PointerFor(e.pointer);
        UpdateHover(p, e);
        return false;
    }
    Pointer& p = *found;
    if (!p.root) return true;
    UIRoot* root = p.root;
    if (!p.dragging && (e.position - p.pressAt).Length() >= dragThreshold) {
        p.dragging = true;
        // Looked up once per gesture. If nothing takes drags, the pointer still counts as
        // dragging, so the release gives no click.
        p.dragTarget = FindUp(p.pressed.Get(), &PointerHandler::AcceptsDrag);
        // The drag starts where the press was; the first drag step covers the threshold.
        PointerEvent ev{e.pointer, p.pressAt, root->ScreenToUI(p.pressAt), {}, p.pressed.Get(), p.dragTarget.Get()};
        Dispatch(p.dragTarget.Get(), [&](PointerHandler& h) { h.OnPointerDragStart(ev); });
        // Earlier small moves had advanced last. For a press at x 100, a move to 108 below the
        // threshold and one to 112 above it, the first drag step is 12 pixels, not 4.
        p.last = p.pressAt;
    }
    if (p.dragging && p.dragTarget) {
        // Both points are converted with the current scale, so the delta is in UI units.
        Vec2 now = root->ScreenToUI(e.position), before = root->ScreenToUI(p.last);
        PointerEvent ev{e.pointer, e.position, now, now - before, p.pressed.Get(), p.dragTarget.Get()};
        Dispatch(p.dragTarget.Get(), [&](PointerHandler& h) { h.OnPointerDrag(ev); });
    }
    p.last = e.position;
    return true;
}

bool UISystem::OnPointerUp(const InputEvent& e) {
    pointer_ = e.position;
    Pointer* found = nullptr;
    for (Pointer& q : pointers_)
        if (q.id == e.pointer && q.down) found = &q;
    if (!found) return false;
    Pointer p = *found;
    // Cleared before the handlers run, so the press is already over for them; the code below works
    // on the copy.
    found->down = false;
    if (!p.root) return true;
    UIRoot* root = p.root;
    Vec2 ui = root->ScreenToUI(e.position);
    PointerEvent ev{e.pointer, e.position, ui, {}, p.pressed.Get()};
    Dispatch(p.pressed.Get(), [&](PointerHandler& h) { h.OnPointerUp(ev); });
    if (!p.dragging) {
        Dispatch(p.pressed.Get(), [&](PointerHandler& h) { h.OnPointerClick(ev); });
        return true;
    }
    GameObject* dragged = p.dragTarget.Get();
    if (!dragged) return true;
    ev.dragged = dragged;
    // Covers what the pointer moved between the last move event and the release.
    ev.delta = ui - root->ScreenToUI(p.last);
    // The drop goes to what lies under the release point, the dragged object aside.
    EnsureLayout();
    Hit under = Raycast(e.position, dragged);
    if (GameObject* target = FindUp(under.object(), &PointerHandler::AcceptsDrop)) {
        ev.dropTarget = target;
        // Decided before any drop handler runs, so each of them, and the drag end below, sees the
        // same dropTaken.
        for (PointerHandler* h : HandlersOf(target))
            if (h->AcceptsDrop() && h->KeepsDropped()) ev.dropTaken = true;
        Dispatch(target, [&](PointerHandler& h) {
            if (h.AcceptsDrop()) h.OnPointerDrop(ev);
        });
    }
    // The drag end comes after the drop, so its handlers can read dropTarget and dropTaken.
    Dispatch(dragged, [&](PointerHandler& h) { h.OnPointerDragEnd(ev); });
    return true;
}

void UISystem::UpdateHover(Pointer& p, const InputEvent& e) {
    EnsureLayout();
    Hit hit = Raycast(e.position);
    if (hit.object() == p.hover.Get()) return;
    // With nothing under the pointer the main root supplies the UI position, so the exit event
    // still has one if such a root exists.
    UIRoot* root = hit.root ? hit.root : mainRoot();
    PointerEvent ev{e.pointer, e.position, root ? root->ScreenToUI(e.position) : Vec2{}, {}, nullptr};
    Dispatch(p.hover.Get(), [&](PointerHandler& h) { h.OnPointerExit(ev); });
    p.hover = hit.object();
    Dispatch(p.hover.Get(), [&](PointerHandler& h) { h.OnPointerEnter(ev); });
}

// Offers the scroll to the hit object and then to its ancestors until a handler returns true. A
// ScrollView whose content fits returns false, so the scroll passes on to an outer one.
bool UISystem::ScrollUnder(Vec2 screen, Vec2 notches) {
    EnsureLayout();
    Hit hit = Raycast(screen);
    Handle<GameObject> guard(hit.object());
    for (GameObject* o = hit.object(); o && guard; o = o->parent())
        for (PointerHandler* h : HandlersOf(o))
            if (h->OnPointerScroll(notches)) return true;
    // Between the rows of a list no tap target lies under the pointer: the list whose visible
    // region holds the point takes it (the top-most root first).
    for (auto r = roots_.rbegin(); r != roots_.rend(); ++r) {
        Vec2 ui = (*r)->ScreenToUI(screen);
        for (ScrollView* sv : (*r)->gameObject().GetComponentsInChildren<ScrollView>()) {
            Panel* p = sv->panel();
            if (!p || !sv->isActiveAndEnabled()) continue;
            // The clip rectangle is in the panel's own space, so it is brought into root space
            // before the test.
            if (UITransform::Of(&sv->gameObject()).Apply(p->FinalClipRect()).Contains(ui) && sv->OnPointerScroll(notches)) return true;
        }
    }
    return false;
}

bool UISystem::OnScroll(const InputEvent& e) {
    pointer_ = e.position;
    return ScrollUnder(e.position, e.scroll);
}

void UISystem::FocusNextField(InputField& from) {
    // The fields of the same page: those whose nearest panel is the field's.
    auto formOf = [](const InputField& f) {
        // The search starts at the parent, so a panel on the field's own object does not count.
        GameObject* o = f.gameObject().parent();
        while (o && !o->GetComponent<Panel>()) o = o->parent();
        return o;
    };
    GameObject* form = formOf(from);
    if (!form) return;
    std::vector<InputField*> fields;
    // The search under the form also finds fields inside nested panels; comparing their own form
    // leaves those out.
    for (InputField* f : form->GetComponentsInChildren<InputField>())
        if (f->isActiveAndEnabled() && formOf(*f) == form) fields.push_back(f);
    auto it = std::find(fields.begin(), fields.end(), &from);
    if (it == fields.end() || fields.size() < 2) return;
    ++it;
    // Wraps around: among three fields, Tab in the last goes to the first.
    SetFocus(it == fields.end() ? fields.front() : *it);
}

bool UISystem::OnKey(const InputEvent& e) {
    // Handled before the focus check, so the back key is raised even while a field is being
    // edited. Returning false leaves the event unconsumed.
    if (e.type == InputEvent::Type::KeyUp && e.key == Key::Escape) {
        backKey.Raise();
        return false;
    }
    InputField* field = focus_.Get();
    if (!field || !field->isActiveAndEnabled()) {
        // Without a field to edit, the arrow keys scroll the list under the pointer.
        if (e.type == InputEvent::Type::KeyDown && (e.key == Key::Up || e.key == Key::Down))
            return ScrollUnder(pointer_, {0, e.key == Key::Up ? 1.0f : -1.0f});
        return false;
    }
    if (e.type == InputEvent::Type::KeyDown && e.key == Key::Tab) {
        FocusNextField(*field);
        return true;
    }
    if (e.type == InputEvent::Type::Text) {
        field->Insert(e.text);
        return true;
    }
    // Escape, F11 and unmapped keys are not given to the field and stay unconsumed; other key
    // presses are consumed whatever the field does with them.
    if (e.type == InputEvent::Type::KeyDown && e.key != Key::Escape && e.key != Key::Other && e.key != Key::F11) {
        field->HandleKey(e.key);
        return true;
    }
    return false;
}

}  // namespace engine
