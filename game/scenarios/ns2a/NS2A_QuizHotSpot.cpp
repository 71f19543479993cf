/*
 * Counts taps on hotspot markers until each right one has been found. Awake looks up the
 * HotSpotMarkers on the same object, and OnEnable and OnDisable tie and untie its click signal as
 * the exercise is shown and hidden. A tap runs through OnMarkerClicked, which judges it and hides
 * the marker, and then OnBtnNext, which moves the story on and tests for the end. The counts are
 * not cleared when it is shown again.
 */
#include "game/scenarios/ns2a/NS2A_QuizHotSpot.h"

#include <algorithm>
#include <set>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/HotSpotMarkers.h"

namespace ward {

void NS2A_QuizHotSpot::Show() { gameObject().SetActive(true); }

void NS2A_QuizHotSpot::Awake() {
    attempt = 0;
    hotSpots = gameObject().GetComponent<HotSpotMarkers>();
    if (!hotSpots) {
        engine::Log::Error("{}: no HotSpotMarkers on this object; the exercise cannot run", DebugName());
        return;
    }
    // Compares the raw length of the list, repeats included, and only logs; the exercise still
    // runs, as RightMarkers sorts out what can be reached.
    if (hotSpots->count() < static_cast<int>(correctAnsIdx.size())) engine::Log::Error("ANSWERS EXCEED NUMBER OF MARKERS");
}

void NS2A_QuizHotSpot::OnEnable() {
    // Paired with OnDisable, so that hiding and showing again does not leave two subscriptions and
    // count one tap twice.
    if (hotSpots) hotSpots->OnMarkerClicked.Subscribe(this, &NS2A_QuizHotSpot::OnMarkerClicked);
}

void NS2A_QuizHotSpot::OnDisable() {
    if (hotSpots) hotSpots->OnMarkerClicked.Unsubscribe(this, &NS2A_QuizHotSpot::OnMarkerClicked);
}

bool NS2A_QuizHotSpot::EvalAns(int markerIdx) const {
    return std::find(correctAnsIdx.begin(), correctAnsIdx.end(), markerIdx) != correctAnsIdx.end();
}

// Distinct right markers that exist, so a repeated or missing index cannot make the end unreachable.
int NS2A_QuizHotSpot::RightMarkers() const {
    // With six markers and correctAnsIdx {1, 3, 3, 9} the set holds 1 and 3, so two right taps are
    // enough.
    std::set<int> distinct;
    for (int i : correctAnsIdx)
        if (hotSpots && i >= 0 && i < hotSpots->count()) distinct.insert(i);
    return static_cast<int>(distinct.size());
}

void NS2A_QuizHotSpot::OnMarkerClicked(int idx) {
    if (!hotSpots || idx < 0 || idx >= hotSpots->count()) {
        engine::Log::Error("{}: no marker {}; tap ignored", DebugName(), idx);
        return;
    }
    if (ended_) return;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (EvalAns(idx)) correctCount += 1;
    else if (flow) flow->ShowDialog_Wrong();
    // Counts right and wrong taps alike; EvalScore takes correctCount away to get the wrong ones.
    attempt += 1;
    const auto& markers = hotSpots->markers();
    // Hiding the marker keeps it from being tapped twice, which would let one right spot raise
    // correctCount again.
    if (idx < static_cast<int>(markers.size()) && markers[static_cast<std::size_t>(idx)])
        markers[static_cast<std::size_t>(idx)]->gameObject().SetActive(false);
    OnBtnNext();
}

void NS2A_QuizHotSpot::OnBtnNext() {
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // Goes out for each tap, the last one included, so the story gets NextAction before
    // ActionDone.
    if (flow) flow->SendEvent(Enums::FlowEvent::NextAction);
    if (ended_ || correctCount < RightMarkers()) return;
    ended_ = true;
    engine::Log::Debug("{}: would earn {} of 10 (unscored)", DebugName(), EvalScore());
    if (flow) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
}

// Four taps with three right give 10 - 5 * 1 = 5. There is no floor here: three wrong taps give
// -5, which reaches only the log.
int NS2A_QuizHotSpot::EvalScore() const { return 10 - 5 * (attempt - correctCount); }

void NS2A_QuizHotSpot::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2A_QuizHotSpot;
    registry.Type<Q>("NS2A_QuizHotSpot").Op("Show", &Q::Show).Op("OnMarkerClicked", &Q::OnMarkerClicked);
}

}  // namespace ward
