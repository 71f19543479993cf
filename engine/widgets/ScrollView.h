#pragma once
// Scrolls the widgets under a clipping panel (on the same object) by dragging. Scrolling moves
// the panel's object and shifts its clip offset back, so the visible region stays in place
// while the content moves under it. After a drag the content springs back inside the region
// (restrictWithinPanel); momentum is off unless momentumAmount is set, so scripted drags end
// exactly where they stop. Drag amount 0 is the start (top, left), 1 the end.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/Rect.h"

namespace engine {

class Panel;
class ScrollBar;
class Slider;

class ScrollView : public Component, public PointerHandler {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    Movement movement = Movement::Vertical;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    float momentumAmount = 0;   // 0: the content stops when the drag stops
    float springStrength = 13;  // 1/s
    Handle<ScrollBar> horizontalScrollBar, verticalScrollBar;
    // The scroll bars show only while the content is longer than the region on their axis.
    bool hideBarsIfFits = false;
    // UI units one wheel notch or arrow key moves the content.
    float scrollStep = 80;

    Panel* panel() const;
    // The content's bounds in the panel's space.
    Rect bounds() const;
    bool isDragging() const { return dragging_; }
    bool isSpringing() const { return springing_; }
    // Content larger than the region on a movable axis.
    bool shouldMove() const;

    // Moves the content by `delta` UI units (only along the movable axes for Scroll).
    void MoveRelative(Vec2 delta);
    void Scroll(Vec2 delta);
    Vec2 dragAmount() const;
    void SetDragAmount(float x, float y, bool updateScrollbars = true);
    // Back to the start: top left of the content at the top left of the region.
    void ResetPosition();
    // Brings the content back inside the region; true if it had to move.
    bool RestrictWithinBounds(bool instant);
    void UpdateScrollbars();
    // One step towards the start (steps < 0) or the end, kept inside the content; false when
    // the content fits and nothing moved.
    bool ScrollSteps(float steps);

    bool AcceptsDrag() const override { return !disableDragIfFits || shouldMove(); }
    void OnPointerDragStart(const PointerEvent&) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerDragEnd(const PointerEvent&) override;
    bool OnPointerScroll(Vec2 notches) override { return ScrollSteps(movement == Movement::Horizontal ? notches.x : -notches.y); }

protected:
    void Start() override;
    void OnEnable() override { barsDirty_ = true; }
    void Update() override;

private:
    Vec2 ConstrainOffset() const;  // how far the region must move to lie within the content
    void OnBarChanged(Slider* bar);
    Vec2 Allowed(Vec2 d) const;

    bool dragging_ = false, springing_ = false, updatingBars_ = false;
    bool barsDirty_ = true;  // the content may have changed since the bars were set: redo them after the next layout
    Vec2 springTarget_;
    Vec2 velocity_;
};

}  // namespace engine
