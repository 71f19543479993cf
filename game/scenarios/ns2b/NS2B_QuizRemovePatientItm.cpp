/*
 * Puts the items on the patient when the object is enabled, takes each off at a tap, and brings
 * them all back under this object when it is disabled. OnEnable subscribes to each item's ItmClick
 * and OnDisable unsubscribes, so taps are heard only while the exercise is shown. OnItmClicked
 * counts up to Pairs(), and ended_ keeps the closing event from being sent twice.
 */
#include "game/scenarios/ns2b/NS2B_QuizRemovePatientItm.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/effects/ItmClick.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS2B_QuizRemovePatientItm::Show() { gameObject().SetActive(true); }

// An item that OnEnable leaves out must not hold the exercise open: with one of the three points
// unset this gives 2, and the second tap ends it.
int NS2B_QuizRemovePatientItm::Pairs() const {
    int n = 0;
    for (std::size_t i = 0; i < MAX; ++i) n += items[i] && patientRefPoints[i];
    return n;
}

ItmClick* NS2B_QuizRemovePatientItm::ClickOf(engine::GameObject& item) {
    auto* click = item.GetComponent<ItmClick>();
    if (!click) engine::Log::Error("{}: item \"{}\" has no ItmClick; it cannot be tapped", DebugName(), item.name());
    return click;
}

void NS2B_QuizRemovePatientItm::OnEnable() {
    for (std::size_t i = 0; i < MAX; ++i) {
        if (!items[i] || !patientRefPoints[i]) {
            engine::Log::Error("{}: item {} or its point on the patient is not set; it is left out", DebugName(), i);
            continue;
        }
        engine::GameObject& item = *items[i];
        item.SetParent(patientRefPoints[i].Get());
        // Zero is the anchor itself only because the item was parented to it first.
        item.transform().SetLocalPosition({0, 0, 0});
        item.SetActive(true);
        if (ItmClick* click = ClickOf(item)) click->OnItmClicked.Subscribe(this, &NS2B_QuizRemovePatientItm::OnItmClicked);
    }
}

void NS2B_QuizRemovePatientItm::OnDisable() {
    for (auto& item : items) {
        if (!item) continue;
        if (auto* click = item->GetComponent<ItmClick>()) click->OnItmClicked.Unsubscribe(this, &NS2B_QuizRemovePatientItm::OnItmClicked);
        item->SetParent(&gameObject());
        item->SetActive(false);
    }
}

void NS2B_QuizRemovePatientItm::OnItmClicked(engine::GameObject* item) {
    // An item already taken off is inactive, so a repeated click on it is not counted.
    if (!item || !item->activeSelf()) return;
    bool ours = false;
    for (auto& i : items) ours = ours || i.Get() == item;
    if (!ours) return;
    item->SetActive(false);
    itmClicked += 1;
    if (ended_ || itmClicked < Pairs()) return;
    ended_ = true;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::SceneEventDone);
}

void NS2B_QuizRemovePatientItm::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizRemovePatientItm;
    registry.Type<Q>("NS2B_QuizRemovePatientItm").Op("Show", &Q::Show);
}

}  // namespace ward
