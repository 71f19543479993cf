#pragma once
// What the two wound-cleaning strokes share: the screen space they are judged in, and the
// two-try verdicts with the verdict gate (which the check list uses too).
//
// The strokes are judged with the origin at the bottom left and y up, so that "clockwise" is
// clockwise as the student sees it and "down" is down. The widgets report touches from the
// top left with y down; every position the strokes read goes through StrokeSpace, the only
// place the two conventions meet.
#include "engine/math/Vec.h"
#include "engine/platform/Log.h"
#include "engine/scene/Callback.h"
#include "engine/scene/GameObject.h"
#include "game/flow/VerdictGate.h"
#include "game/quiz/SpriteEventListener.h"

namespace engine {
class Component;
class Engine;
class Sprite;
}  // namespace engine

namespace ward {

namespace StrokeSpace {
// A touch as the widgets report it (pixels, top left, y down) in stroke space.
engine::Vec2 FromTouch(engine::Engine& engine, engine::Vec2 touch);
// The centre of a sprite on screen now, in stroke space.
engine::Vec2 CentreOf(const engine::Sprite& sprite);
// The unit vector of v, or zero for the zero vector.
engine::Vec2 Unit(engine::Vec2 v);
float Dot(engine::Vec2 a, engine::Vec2 b);
}  // namespace StrokeSpace

// Subscribes a stroke's three drag handlers to the panel's drag listener (`follow`), or takes
// them off; nothing without a listener.
template <class Stroke>
void FollowStroke(Stroke& stroke, SpriteEventListener* listener, bool follow) {
    if (!listener) return;
    if (follow) {
        listener->OnEventOnDragStart.Subscribe(&stroke, &Stroke::OnSpriteDragStart);
        listener->OnEventOnDrag.Subscribe(&stroke, &Stroke::OnSpriteDrag);
        listener->OnEventOnDragEnd.Subscribe(&stroke, &Stroke::OnSpriteDragEnd);
    } else {
        listener->OnEventOnDragStart.Unsubscribe(&stroke, &Stroke::OnSpriteDragStart);
        listener->OnEventOnDrag.Unsubscribe(&stroke, &Stroke::OnSpriteDrag);
        listener->OnEventOnDragEnd.Unsubscribe(&stroke, &Stroke::OnSpriteDragEnd);
    }
}

// Finds the panel's drag listener among the stroke's children and follows it; logs and
// returns null when there is none, since then the stroke cannot be drawn.
template <class Stroke>
SpriteEventListener* FollowPanelStroke(Stroke& stroke) {
    auto* listener = stroke.gameObject().template GetComponentInChildren<SpriteEventListener>();
    if (!listener) {
        engine::Log::Error("{}: no drag listener among the panel's children; the stroke cannot be drawn", stroke.DebugName());
        return nullptr;
    }
    FollowStroke(stroke, listener, true);
    return listener;
}

// The two-try rule of this scenario's exercises: the first wrong answer plays the try-again
// line and leaves the exercise open; the second plays the wrong line, a right one the right
// line, and the exercise ends when that line is dismissed. From a final verdict on, input is
// ignored (Open() is false) until Reset.
class TwoTryVerdicts {
public:
    void Reset() { gate_.Reset(); }
    bool Open() const { return gate_.Open(); }
    // Counts a failed stroke in `attempt`; `onCorrect` / `onWrong` run when the closing line
    // is dismissed.
    void Judge(bool success, int& attempt, engine::Component* owner, engine::Callback onCorrect, engine::Callback onWrong);

private:
    VerdictGate gate_;
};

}  // namespace ward
