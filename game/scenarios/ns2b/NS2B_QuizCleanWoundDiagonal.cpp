/*
 * Checks that a drag keeps to one fixed direction from where it began. The drag start stores the
 * origin, each later touch is compared with the wanted direction, and the drag end hands the
 * result to the verdicts. Both closing lines lead to End, which reports the step and hides the
 * panel.
 */
#include "game/scenarios/ns2b/NS2B_QuizCleanWoundDiagonal.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

// Scaled to length 1, about (0.545, -0.838), so that its dot product with another unit vector is
// the cosine of the angle between them.
void NS2B_QuizCleanWoundDiagonal::Awake() { GESTURE_DIR = StrokeSpace::Unit({0.65f, -1.0f}); }

void NS2B_QuizCleanWoundDiagonal::OnEnable() {
    attempt = 0;
    dragging_ = false;
    verdicts_.Reset();
    spriteListener = FollowPanelStroke(*this);
}

void NS2B_QuizCleanWoundDiagonal::OnDisable() {
    FollowStroke(*this, spriteListener.Get(), false);
}

void NS2B_QuizCleanWoundDiagonal::OnSpriteDragStart(engine::GameObject*, engine::Vec2 touch) {
    if (!verdicts_.Open()) return;
    dragging_ = true;
    startPt = StrokeSpace::FromTouch(engine(), touch);
    curDir = {};
    // The stroke counts as good until a touch strays, and a later touch back on the line does not
    // restore it.
    success = true;
}

void NS2B_QuizCleanWoundDiagonal::OnSpriteDrag(engine::GameObject*, engine::Vec2 touch, engine::Vec2) {
    if (!dragging_ || !verdicts_.Open()) return;
    engine::Vec2 p = StrokeSpace::FromTouch(engine(), touch);
    // A touch back on the start point has no direction; only that is let through. A dot of
    // exactly 0 elsewhere is a perpendicular stroke, which float rounding gives often.
    if (p == startPt) return;
    // Measured from the start point, not from the touch before, so small wobbles matter less as
    // the stroke grows. An offset of (50, -80) gives a dot product of about 0.9997 and passes;
    // straight down gives about 0.84 and fails.
    curDir = StrokeSpace::Unit(p - startPt);
    if (success && StrokeSpace::Dot(curDir, GESTURE_DIR) < kMinDot) success = false;
}

void NS2B_QuizCleanWoundDiagonal::OnSpriteDragEnd(engine::GameObject*, engine::Vec2) {
    if (!dragging_ || !verdicts_.Open()) return;
    dragging_ = false;
    verdicts_.Judge(success, attempt, this, engine::Callback::Of(this, &NS2B_QuizCleanWoundDiagonal::OnCorrectDialogDismiss),
                    engine::Callback::Of(this, &NS2B_QuizCleanWoundDiagonal::OnWrongDialogDismiss));
}

void NS2B_QuizCleanWoundDiagonal::OnCorrectDialogDismiss() { End(); }

void NS2B_QuizCleanWoundDiagonal::OnWrongDialogDismiss() { End(); }

void NS2B_QuizCleanWoundDiagonal::End() {
    quizDone();
    gameObject().SetActive(false);
}

void NS2B_QuizCleanWoundDiagonal::quizDone() {
    // This step finishes through ActionDoneCallback, unlike the circular stroke, which sends
    // SceneEventDone; the graph has to wait for the matching one.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS2B_QuizCleanWoundDiagonal::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizCleanWoundDiagonal;
    registry.Type<Q>("NS2B_QuizCleanWoundDiagonal")
        .Op("OnCorrectDialogDismiss", &Q::OnCorrectDialogDismiss)
        .Op("OnWrongDialogDismiss", &Q::OnWrongDialogDismiss);
}

}  // namespace ward
