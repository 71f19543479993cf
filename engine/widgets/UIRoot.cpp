/*
 * Converts between screen pixels and UI units, and flattens an object tree into a list of widget
 * rectangles against which taps are resolved. Layout walks the tree depth first; Walk appends to
 * entries_ and panels_, and afterwards Layout replaces each entry's panel index with that panel's
 * draw rank. Raycast and Above compare those ranks, so they need a finished layout.
 */
#include "engine/widgets/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/UITransform.h"
#include "engine/widgets/Widget.h"

namespace engine {

// What a parent hands down to its children. Walk takes it by value, so changes made for one
// subtree do not reach its siblings.
struct WalkState {
    UITransform space;
    Rect clip;
    float alpha;
    int panel;
};

int UIRoot::activeHeight() const {
    const Application& app = engine().application();
    int sw = std::max(1, app.screenWidth()), sh = std::max(1, app.screenHeight());
    float aspect = static_cast<float>(sw) / static_cast<float>(sh);
    // For a design width of 1280, a 1920x1080 screen gives 720 and a 1024x768 screen gives 960.
    // With both fits on and a design height of 720, the second screen uses 960, so the full width
    // still fits.
    int fromWidth = static_cast<int>(std::lround(static_cast<float>(manualWidth) / aspect));
    if (fitWidth && fitHeight) return std::max(fromWidth, manualHeight);
    if (fitWidth) return fromWidth;
    if (fitHeight) return manualHeight;
    return sh;
}

float UIRoot::pixelSizeAdjustment() const {
    int sh = std::max(1, engine().application().screenHeight());
    return static_cast<float>(activeHeight()) / static_cast<float>(sh);
}

Vec2 UIRoot::size() const {
    const Application& app = engine().application();
    float s = pixelSizeAdjustment();
    return {static_cast<float>(app.screenWidth()) * s, static_cast<float>(app.screenHeight()) * s};
}

Vec2 UIRoot::ScreenToUI(Vec2 p) const {
    const Application& app = engine().application();
    float s = pixelSizeAdjustment();
    // The y axis flips here. At 1920x1080 with an active height of 720 the scale is 2/3, so pixel
    // (0, 0) becomes (-640, 360).
    return {(p.x - static_cast<float>(app.screenWidth()) * 0.5f) * s, (static_cast<float>(app.screenHeight()) * 0.5f - p.y) * s};
}

Vec2 UIRoot::UIToScreen(Vec2 u) const {
    const Application& app = engine().application();
    float s = pixelSizeAdjustment();
    return {u.x / s + static_cast<float>(app.screenWidth()) * 0.5f, static_cast<float>(app.screenHeight()) * 0.5f - u.y / s};
}

void UIRoot::Awake() {
    if (gameObject().tag() == "Untagged") gameObject().SetTag("UIRoot");
}

void UIRoot::OnEnable() { engine().Service<UISystem>().AddRoot(this); }
void UIRoot::OnDisable() { engine().Service<UISystem>().RemoveRoot(this); }

bool UIRoot::Entry::Visible() const {
    // An empty rectangle has no area to overlap with, so its centre decides instead.
    return alpha > 0.001f && (rect.Overlaps(clip) || (rect.IsEmpty() && clip.Contains(rect.center())));
}

void UIRoot::Layout() {
    UISystem& ui = engine().Service<UISystem>();
    // Another scale changes the smallest font a label may use.
    if (float psa = pixelSizeAdjustment(); ui.minTextPixels > 0 && psa != laidOutScale_) {
        laidOutScale_ = psa;
        for (Label* l : gameObject().GetComponentsInChildren<Label>(true)) l->ProcessText();
    }
    unsigned pass = ui.NextAnchorPass();
    entries_.clear();
    panels_.clear();
    order_ = 0;
    panels_.push_back({0, -1, 0});  // the root itself, for widgets outside any panel
    WalkState s{UITransform{}, Rect::Infinite(), 1.0f, 0};
    for (GameObject* child : gameObject().children()) Walk(*child, s, pass, ui);
    // Rank panels by (depth, tree order): that is their draw order.
    std::vector<int> idx(panels_.size());
    // Sorts indices rather than panels_ itself, because the entries still refer to panels by their
    // position in it.
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        return std::tie(panels_[a].depth, panels_[a].order) < std::tie(panels_[b].depth, panels_[b].order);
    });
    for (std::size_t r = 0; r < idx.size(); ++r) panels_[idx[r]].rank = static_cast<int>(r);
    // From here on, panel holds a draw rank and no longer an index into panels_.
    for (Entry& e : entries_) e.panel = panels_[e.panel].rank;
}

// Skips an inactive or destroyed object with its whole subtree. The order number is taken before
// the children are walked, so a parent sorts below its descendants when panel and depth are equal.
void UIRoot::Walk(GameObject& o, WalkState s, unsigned pass, UISystem& ui) {
    if (!o.activeSelf() || o.IsDestroyed()) return;
    int order = order_++;
    Widget* w = nullptr;
    Panel* panel = nullptr;
    for (auto& c : o.components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        const UISystem::Roles& roles = ui.RolesOf(*c);
        if (!w && roles.widget) w = static_cast<Widget*>(c.get());
        if (!panel && roles.panel) panel = static_cast<Panel*>(c.get());
    }
    // Anchors are resolved before the transform is read, so the position used below is the one
    // they leave.
    if (w) w->UpdateAnchors(pass);
    const Transform& tr = o.transform();
    s.space = s.space.Child(tr.localPosition(), tr.localScale());
    if (panel) {
        s.alpha *= panel->alpha();
        panels_.push_back({panel->depth(), order, 0});
        s.panel = static_cast<int>(panels_.size()) - 1;
        // The space already includes this object's own transform, so the clip rectangle comes out
        // in root space. Intersecting means a nested panel can only narrow the region.
        if (panel->clipping() != Panel::Clipping::None) s.clip = s.clip.Intersect(s.space.Apply(panel->FinalClipRect()));
    }
    // Recorded after the panel block, so a widget on the same object as a panel belongs to that
    // panel and takes its alpha and clip.
    if (w)
        entries_.push_back({w, &o, w->Life(), s.space.Apply(w->localRect()), s.clip, s.alpha * w->alpha(), s.panel, w->depth(), order});
    for (GameObject* child : o.children()) Walk(*child, s, pass, ui);
}

bool UIRoot::IsTapTarget(const Widget& w) {
    if (!w.isActiveAndEnabled() || w.gameObject().IsDestroyed()) return false;
    if (w.raycastTarget) return true;
    for (auto& c : w.gameObject().components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && h->AcceptsPointer()) return true;
    return false;
}

bool UIRoot::Above(const Entry& a, const Entry& b) const {
    return std::tie(a.panel, a.depth, a.order) > std::tie(b.panel, b.depth, b.order);
}

// The result points into entries_, so the next Layout invalidates it.
const UIRoot::Entry* UIRoot::Raycast(Vec2 p, const GameObject* exclude) const {
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        if (!e.rect.Contains(p) || !e.clip.Contains(p)) continue;
        if (best && !Above(e, *best)) continue;
        // Alive must come first: the entry's widget pointer may be stale if the widget was
        // destroyed after the layout. A target that fails here does not hide the ones below it.
        if (!e.Alive() || !IsTapTarget(*e.widget)) continue;
        if (exclude) {
            bool inside = false;
            for (const GameObject* g = e.object; g; g = g->parent())
                if (g == exclude) {
                    inside = true;
                    break;
                }
            if (inside) continue;
        }
        best = &e;
    }
    return best;
}

}  // namespace engine
