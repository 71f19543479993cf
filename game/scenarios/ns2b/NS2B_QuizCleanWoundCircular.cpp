/*
 * Follows one drag around the wound and adds up the signed angle it sweeps, then judges the stroke
 * when the finger lifts. A drag start resets the measurements, each touch goes through Evaluate,
 * and the drag end passes the result to the verdicts. Dismissing either closing line ends the
 * exercise the same way.
 */
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundCircular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS2B_QuizCleanWoundCircular::Awake() {
    if (refSprite) refPt = StrokeSpace::CentreOf(*refSprite);
}

void NS2B_QuizCleanWoundCircular::OnEnable() {
    attempt = 0;
    dragging_ = false;
    verdicts_.Reset();
    spriteListener = FollowPanelStroke(*this);
}

void NS2B_QuizCleanWoundCircular::OnDisable() {
    FollowStroke(*this, spriteListener.Get(), false);
}

void NS2B_QuizCleanWoundCircular::OnSpriteDragStart(engine::GameObject*, engine::Vec2 touch) {
    if (!verdicts_.Open()) return;
    if (!refSprite) {
        engine::Log::Error("{}: no wound sprite to circle", DebugName());
        return;
    }
    dragging_ = true;
    engine::Vec2 p = StrokeSpace::FromTouch(engine(), touch);
    refPt = StrokeSpace::CentreOf(*refSprite);
    startDir = StrokeSpace::Unit(p - refPt);
    curD = 0;
    prevAng = 0;
    curDir = {};
    success = true;
    angTotal = 0;
    // The first touch is measured too, so a stroke that begins within 20 pixels of the centre has
    // already failed.
    Evaluate(p);
}

void NS2B_QuizCleanWoundCircular::OnSpriteDrag(engine::GameObject*, engine::Vec2 touch, engine::Vec2) {
    if (!dragging_ || !verdicts_.Open()) return;
    Evaluate(StrokeSpace::FromTouch(engine(), touch));
}

void NS2B_QuizCleanWoundCircular::Evaluate(engine::Vec2 p) {
    // The stroke is measured from the centre it started around (see the header).
    engine::Vec2 c = refPt;
    curD = (p - c).Length();
    curDir = StrokeSpace::Unit(p - c);
    float a = 0;
    if (curDir.Length() > 0 && startDir.Length() > 0) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        float dot = std::clamp(StrokeSpace::Dot(startDir, curDir), -1.0f, 1.0f);
        a = std::acos(dot) * 180.0f / std::numbers::pi_v<float>;
        // acos only gives 0 to 180, so the sign of the cross product tells the sides apart. With y
        // up and a start at (0, 1), a touch at (1, 0) is 90 degrees and one at (-1, 0) is 270.
        if (startDir.x * curDir.y - startDir.y * curDir.x > 0) a = 360 - a;
    }
    float d = a - prevAng;
    // Crossing the start direction jumps between 0 and 360.
    if (std::fabs(d) > 300) d += d < 0 ? 360 : -360;
    prevAng = a;
    angTotal += d;
    // A failure lasts for the rest of the stroke; only a new drag start sets success again.
    if (success && (angTotal < 0 || curD < kMinDistance)) success = false;
}

void NS2B_QuizCleanWoundCircular::OnSpriteDragEnd(engine::GameObject*, engine::Vec2) {
    if (!dragging_ || !verdicts_.Open()) return;
    dragging_ = false;
    // The total has to be still at 360 or more when the finger lifts, so turning back before that
    // can undo a finished circle.
    verdicts_.Judge(success && angTotal >= kFullTurn, attempt, this,
                    engine::Callback::Of(this, &NS2B_QuizCleanWoundCircular::OnCorrectDialogDismiss),
                    engine::Callback::Of(this, &NS2B_QuizCleanWoundCircular::OnWrongDialogDismiss));
}

void NS2B_QuizCleanWoundCircular::OnCorrectDialogDismiss() { End(); }

void NS2B_QuizCleanWoundCircular::OnWrongDialogDismiss() { End(); }

void NS2B_QuizCleanWoundCircular::End() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::SceneEventDone);
    gameObject().SetActive(false);
}

void NS2B_QuizCleanWoundCircular::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizCleanWoundCircular;
    registry.Type<Q>("NS2B_QuizCleanWoundCircular")
        .Op("OnCorrectDialogDismiss", &Q::OnCorrectDialogDismiss)
        .Op("OnWrongDialogDismiss", &Q::OnWrongDialogDismiss);
}

}  // namespace ward
