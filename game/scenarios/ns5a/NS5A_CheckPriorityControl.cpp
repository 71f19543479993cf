/*
 * Judges which objects the student checks first. OnEnable shows the objects and listens to their
 * relays; each tap reaches OnPicked, which raises the blocker, hides the object, speaks its line
 * and counts the pick. The counters belong to the component and are not reset when it is shown
 * again.
 */
#include "game/scenarios/ns5a/NS5A_CheckPriorityControl.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns5a/NS5A_PickRelay.h"

namespace ward {

void NS5A_CheckPriorityControl::OnEnable() {
    NS5A_PickList::ShowAll(importantToCheck, true);
    for (auto& go : importantToCheck)
        if (go) NS5A_PickRelay::On(*go)->picked.Subscribe(this, &NS5A_CheckPriorityControl::OnPicked);
}

void NS5A_CheckPriorityControl::OnDisable() {
    NS5A_PickList::ShowAll(importantToCheck, false);
    for (auto& go : importantToCheck)
        if (go)
            if (auto* relay = go->GetComponent<NS5A_PickRelay>()) relay->picked.Unsubscribe(this, &NS5A_CheckPriorityControl::OnPicked);
}

void NS5A_CheckPriorityControl::OnPicked(engine::GameObject* go) {
    // The blocker is up while the nurse speaks and the graph decides.
    if (cameraCollider && cameraCollider->activeSelf()) return;
    int i = NS5A_PickList::IndexOf(importantToCheck, go);
    // An object outside the list leaves before the blocker goes up, so a stray tap cannot lock the
    // exercise.
    if (i < 0) return;
    if (cameraCollider) cameraCollider->SetActive(true);
    curNumChecked += 1;
    hidden_.Hide(importantToCheck, i);
    bool last = i == static_cast<int>(importantToCheck.size()) - 1;
    std::string line = NS5A_PickList::Line(CheckedDes, last ? 1 : i, DebugName(), "CheckedDes");
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow && !line.empty()) flow->ShowDialog_Nurse_End_NoBack(line);
    // indexCorrectC holds positions in importantToCheck, counted from 0.
    if (std::find(indexCorrectC.begin(), indexCorrectC.end(), i) != indexCorrectC.end()) correct += 1;
    // The first pick gives no verdict. One right and one wrong pick make curNumChecked 2 and
    // correct 1, which is wrong; a right third pick makes correct 2 and passes.
    if (curNumChecked >= 2 && flow) {
        if (correct >= 2) flow->CorrectAnswerCallback();
        else flow->WrongAnswerCallback();
    }
}

void NS5A_CheckPriorityControl::OnClick_Back() {
    // Going back leaves the counters and the hidden objects as they are.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->BackActionCallback();
}

void NS5A_CheckPriorityControl::RegisterOperations(engine::OperationRegistry& registry) {
    using C = NS5A_CheckPriorityControl;
    registry.Type<C>("NS5A_CheckPriorityControl").Op("OnClick_Back", &C::OnClick_Back);
}

}  // namespace ward
