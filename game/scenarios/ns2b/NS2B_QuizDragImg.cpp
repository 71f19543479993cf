/*
 * Judges where a dragged picture is dropped: the item's releasing event stores where it was let
 * go, its released event puts the item back there, and OnDragEnd measures the distance to the
 * target, moves the picture and passes the result to verdicts_. The released handler relies on the
 * releasing event having come first, since it reads releasedAt_. Both callbacks given to the
 * verdict lead to OnQuizDone, which reports to the flow and then hides the exercise.
 */
#include "game/scenarios/ns2b/NS2B_QuizDragImg.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS2B_QuizDragImg::Awake() {
    if (!appendixItm) {
        engine::Log::Error("{}: no appendix picture to drag", DebugName());
        return;
    }
    engine::Vec3 p = appendixItm->transform().localPosition();
    // The item's place at wake-up becomes the start, so the scene must have set it by then; z is
    // left out because Place takes it from the item.
    startPos = {p.x, p.y};
    appendixItm->releasing.Subscribe(this, &NS2B_QuizDragImg::OnReleasing);
    appendixItm->released.Subscribe(this, &NS2B_QuizDragImg::OnReleased);
}

void NS2B_QuizDragImg::OnDestroy() {
    if (!appendixItm) return;
    appendixItm->releasing.Unsubscribe(this, &NS2B_QuizDragImg::OnReleasing);
    appendixItm->released.Unsubscribe(this, &NS2B_QuizDragImg::OnReleased);
}

void NS2B_QuizDragImg::OnReleasing(engine::DragDropItem* item) {
    engine::Vec3 p = item->transform().localPosition();
    releasedAt_ = {p.x, p.y};
}

// The item has gone back to its start by now; it is judged where it was let go.
void NS2B_QuizDragImg::OnReleased(engine::DragDropItem* item, engine::GameObject*) {
    if (!verdicts_.Open()) {
        // Under a verdict the picture stays where the verdict left it.
        if (placed_) Place(appendixPos);
        return;
    }
    engine::Vec3 back = item->transform().localPosition();
    item->transform().SetLocalPosition({releasedAt_.x, releasedAt_.y, back.z});
    OnDragEnd(&item->gameObject());
}

void NS2B_QuizDragImg::OnDragEnd(engine::GameObject* dropped) {
    if (!verdicts_.Open() || !dropped) return;
    engine::Vec3 p = dropped->transform().localPosition();
    // The edge counts as right: with the target at (100, 50), a release at (115, 70) is sqrt(225 +
    // 400) = 25 away and snaps, while (116, 70) is about 25.6 away and goes back.
    bool right = (engine::Vec2{p.x, p.y} - appendixPos).Length() <= kMaxDistance;
    placed_ = right;
    Place(right ? appendixPos : startPos);
    verdicts_.Judge(right, attempt, this, engine::Callback::Of(this, &NS2B_QuizDragImg::OnQuizDone),
                    engine::Callback::Of(this, &NS2B_QuizDragImg::OnQuizDone));
}

void NS2B_QuizDragImg::Place(engine::Vec2 at) {
    if (!appendixItm) return;
    engine::Vec3 p = appendixItm->transform().localPosition();
    appendixItm->transform().SetLocalPosition({at.x, at.y, p.z});
}

void NS2B_QuizDragImg::OnQuizDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
    gameObject().SetActive(false);
}

void NS2B_QuizDragImg::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizDragImg;
    registry.Type<Q>("NS2B_QuizDragImg").Op("OnQuizDone", &Q::OnQuizDone);
}

}  // namespace ward
