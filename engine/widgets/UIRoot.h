#pragma once
// The top of a UI tree: maps screen pixels to UI units and lays out its widgets.
// UI space has its origin at the screen centre, y up. Its height is the active height:
// the design height when fitting height, the design width over the screen aspect when fitting
// width, the larger of the two when fitting both (the whole design stays on screen).
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Rect.h"

namespace engine {

class GameObject;
class Widget;

class UIRoot : public Component {
public:
    int manualWidth = 1280;   // design width
    int manualHeight = 720;   // design height
    bool fitWidth = false;
    bool fitHeight = true;

    int activeHeight() const;
    // UI units per screen pixel.
    float pixelSizeAdjustment() const;
    // The screen in UI units.
    Vec2 size() const;
    Rect screenRect() const { return Rect::FromCenter({0, 0}, size()); }
    // Pixels (origin top left, y down) to UI units and back.
    Vec2 ScreenToUI(Vec2 pixel) const;
    Vec2 UIToScreen(Vec2 ui) const;

    // One laid-out widget, in tree order. Taps are resolved against the last layout (what the
    // screen shows); the life link tells whether the widget was destroyed since.
    struct Entry {
        Widget* widget;
        GameObject* object;
        std::shared_ptr<LifeLink> life;
        Rect rect;       // root space
        Rect clip;       // intersection of the clipping panels above it
        float alpha;     // with panel alphas
        int panel;       // index into the panel order of this layout
        int depth;
        int order;       // place in the tree walk
        bool Alive() const { return life && life->target; }
        bool Visible() const;
    };
    // Resolves anchors, then records every active widget's rectangle, clip and draw order.
    void Layout();
    const std::vector<Entry>& entries() const { return entries_; }
    // The top-most tap target under `ui` in the last layout, ignoring `exclude` and its
    // descendants; null if none. Whether a widget takes taps is checked now, not at layout.
    const Entry* Raycast(Vec2 ui, const GameObject* exclude = nullptr) const;
    // A live widget that takes taps: raycastTarget or a pointer handler that accepts them.
    static bool IsTapTarget(const Widget& w);
    // True if `a` is drawn above `b` (both from entries()).
    bool Above(const Entry& a, const Entry& b) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PanelInfo {
        int depth, order, rank;
    };
    void Walk(GameObject& o, struct WalkState s, unsigned pass, class UISystem& ui);
    std::vector<Entry> entries_;
    std::vector<PanelInfo> panels_;
    int order_ = 0;
    float laidOutScale_ = -1;  // pixelSizeAdjustment at the last layout: labels redo theirs when it changes
};

}  // namespace engine
