/*
 * Collects three picks per attempt and judges them. OnEnable shows the objects and subscribes
 * OnPicked to their relays; each accepted pick hides its object and counts it if its index is in
 * indexCorrectVS. CheckAnswer closes the attempt and sends the verdict, and CheckChance then
 * either moves the graph on or restores the hidden objects and goes back for another attempt.
 */
#include "game/scenarios/ns5a/NS5A_VitalSignControl.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns5a/NS5A_PickRelay.h"

namespace ward {

void NS5A_VitalSignControl::OnEnable() {
    NS5A_PickList::ShowAll(vitalSign, true);
    for (auto& go : vitalSign)
        if (go) NS5A_PickRelay::On(*go)->picked.Subscribe(this, &NS5A_VitalSignControl::OnPicked);
}

// Undoes OnEnable, so a later showing does not start with handlers still subscribed from this one.
void NS5A_VitalSignControl::OnDisable() {
    NS5A_PickList::ShowAll(vitalSign, false);
    for (auto& go : vitalSign)
        if (go)
            if (auto* relay = go->GetComponent<NS5A_PickRelay>()) relay->picked.Unsubscribe(this, &NS5A_VitalSignControl::OnPicked);
}

void NS5A_VitalSignControl::OnPicked(engine::GameObject* go) {
    // Three picks an attempt; then only Submit counts.
    if (tabNum >= kPicksPerAttempt || chance <= 0 || answered_) return;
    // Each accepted pick switches cameraCollider on; while it is active, further picks are
    // ignored.
    if (cameraCollider && cameraCollider->activeSelf()) return;
    int i = NS5A_PickList::IndexOf(vitalSign, go);
    if (i < 0) return;
    if (cameraCollider) cameraCollider->SetActive(true);
    tabNum += 1;
    hidden_.Hide(vitalSign, i);
    std::string line = NS5A_PickList::Line(signDes, i, DebugName(), "signDes");
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow && !line.empty()) flow->ShowDialog_Nurse_End_NoBack(line);
    if (std::find(indexCorrectVS.begin(), indexCorrectVS.end(), i) != indexCorrectVS.end()) curSignNum += 1;
    if (tabNum == kPicksPerAttempt && submitButton) submitButton->SetActive(true);
}

void NS5A_VitalSignControl::CheckAnswer() {
    // Submit counts once per attempt, after its third pick.
    if (tabNum < kPicksPerAttempt || chance <= 0 || answered_) return;
    if (submitButton) submitButton->SetActive(false);
    // Zero picks make a second Submit fail the check above, and let picking start again while a
    // chance is left.
    tabNum = 0;
    chance -= 1;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // With numSign at 3 all three picks must be right; two right ones fail, and the count restarts
    // from 0.
    if (curSignNum >= numSign) {
        answered_ = true;  // the verdict is sent: no more picks
        if (flow) flow->CorrectAnswerCallback();
        return;
    }
    curSignNum = 0;
    if (flow) flow->WrongAnswerCallback();
}

void NS5A_VitalSignControl::OnClick_Back() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->BackActionCallback();
}

void NS5A_VitalSignControl::CheckChance() {
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // Chances start at 2: after the first miss 1 is left and the student goes back to pick again,
    // after the second 0 are left and the graph moves on.
    if (chance <= 0 || answered_) {
        if (flow) flow->NextActionCallback();
        return;
    }
    hidden_.Restore();
    if (flow) flow->BackActionCallback();
}

void NS5A_VitalSignControl::RegisterOperations(engine::OperationRegistry& registry) {
    using C = NS5A_VitalSignControl;
    registry.Type<C>("NS5A_VitalSignControl")
        .Op("CheckAnswer", &C::CheckAnswer)
        .Op("OnClick_Back", &C::OnClick_Back)
        .Op("CheckChance", &C::CheckChance);
}

}  // namespace ward
