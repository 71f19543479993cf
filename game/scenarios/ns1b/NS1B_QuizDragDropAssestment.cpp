#include "game/scenarios/ns1b/NS1B_QuizDragDropAssestment.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/DragDropDialog.h"

namespace ward {

void NS1B_QuizDragDropAssestment::Awake() {
    dragDrop = gameObject().GetComponent<DragDropDialog>();
    if (!dragDrop) {
        engine::Log::Error("{}: no DragDropDialog on this object; the exercise cannot run", DebugName());
        return;
    }
    dragDrop->OnDrop.Subscribe(this, &NS1B_QuizDragDropAssestment::OnItmDrop);
    dragDrop->OnInfoDialogDismiss.Subscribe(this, &NS1B_QuizDragDropAssestment::OnInfoDialogDismiss);
}

void NS1B_QuizDragDropAssestment::OnDestroy() {
    if (!dragDrop) return;
    dragDrop->OnDrop.Unsubscribe(this, &NS1B_QuizDragDropAssestment::OnItmDrop);
    dragDrop->OnInfoDialogDismiss.Unsubscribe(this, &NS1B_QuizDragDropAssestment::OnInfoDialogDismiss);
}

// The exploration is this object: showing it wakes both.
void NS1B_QuizDragDropAssestment::Show() { gameObject().SetActive(true); }

// The distinct right items, so a repeated index in the content cannot make the end unreachable.
int NS1B_QuizDragDropAssestment::RightItems() const {
    std::vector<int> distinct = correctIdx;
    std::sort(distinct.begin(), distinct.end());
    return static_cast<int>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
}

void NS1B_QuizDragDropAssestment::OnItmDrop(int itmIdx) {
    if (ended_ || !dragDrop || dragDrop->IsItmSelected(itmIdx)) return;
    attemptCnt += 1;
    if (std::find(correctIdx.begin(), correctIdx.end(), itmIdx) != correctIdx.end()) correctCnt += 1;
    // For the debrief a wrong item is a wrong try and the whole chart the right one, so its
    // try rule gives 10 less 5 a wrong item, as here (down to 0, where the debrief stops).
    else if (ScenarioFlowManager* flow = ManagerCenter::flowManager())
        flow->attemptLog().ExerciseTry(engine().clock().time(), gameObject().name(), attemptCnt - correctCnt, false);
}

void NS1B_QuizDragDropAssestment::OnInfoDialogDismiss() {
    if (ended_ || correctCnt < RightItems()) return;
    ended_ = true;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager())
        flow->attemptLog().ExerciseTry(engine().clock().time(), gameObject().name(), attemptCnt - correctCnt + 1, true);
    EvalScore();
    if (dragDrop) dragDrop->CloseDragDrop();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

void NS1B_QuizDragDropAssestment::EvalScore() {
    int score = 10 - 5 * (attemptCnt - correctCnt);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
        flow->AddCurrentScore(score);
        flow->AddTotalScore(10);
    }
}

void NS1B_QuizDragDropAssestment::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS1B_QuizDragDropAssestment;
    registry.Type<Q>("NS1B_QuizDragDropAssestment")
        .Op("Show", &Q::Show).Offers(10)
        .Op("OnItmDrop", &Q::OnItmDrop)
        .Op("OnInfoDialogDismiss", &Q::OnInfoDialogDismiss);
}

}  // namespace ward
