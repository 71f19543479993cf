/*
 * Runs one quiz for each marker tapped and ends when the count of taps reaches the count of
 * markers. OnMarkerClicked sets quizOpen_ and only OnCorrect clears it, so the two must alternate:
 * without that call after a quiz, later taps are dropped. ended_ keeps the end from being sent
 * twice. Awake needs the HotSpotMarkers on the same object, or no tap arrives.
 */
#include "game/scenarios/ns2b/NS2B_QuizHotSpotNurse.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/ui/UIManager.h"

namespace ward {

void NS2B_QuizHotSpotNurse::Awake() {
    hotSpotMarkers = gameObject().GetComponent<HotSpotMarkers>();
    if (!hotSpotMarkers) {
        engine::Log::Error("{}: no HotSpotMarkers on this object; the exercise cannot run", DebugName());
        return;
    }
    hotSpotMarkers->OnMarkerClicked.Subscribe(this, &NS2B_QuizHotSpotNurse::OnMarkerClicked);
}

void NS2B_QuizHotSpotNurse::OnDestroy() {
    if (hotSpotMarkers) hotSpotMarkers->OnMarkerClicked.Unsubscribe(this, &NS2B_QuizHotSpotNurse::OnMarkerClicked);
}

void NS2B_QuizHotSpotNurse::Show() { gameObject().SetActive(true); }

// Zero without the component, so OnMarkerClicked's range check then turns down any index.
int NS2B_QuizHotSpotNurse::Markers() const { return hotSpotMarkers ? hotSpotMarkers->count() : 0; }

void NS2B_QuizHotSpotNurse::OnMarkerClicked(int idx) {
    if (idx < 0 || idx >= Markers()) {
        engine::Log::Error("{}: no marker {}; tap ignored", DebugName(), idx);
        return;
    }
    if (quizOpen_ || ended_) return;
    const auto& markers = hotSpotMarkers->markers();
    auto& marker = markers[static_cast<std::size_t>(idx)];
    if (!marker || !marker->gameObject().activeSelf()) return;  // already answered
    // Counted and hidden before the quiz opens: a quiz that cannot be shown ends at once, and
    // the graph's OnCorrect must then already see this tap.
    marker->gameObject().SetActive(false);
    numClicked += 1;
    quizOpen_ = true;
    ManagerCenter::uiManager().ShowQuiz(idx + kQuizOffset, true);
}

void NS2B_QuizHotSpotNurse::OnCorrect() {
    quizOpen_ = false;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->CloseQuiz();
    // With three markers, the calls after the first and second quiz find numClicked at 1 and 2 and
    // return; the third finds 3 and ends the exercise.
    if (ended_ || numClicked < Markers()) return;
    ended_ = true;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
}

void NS2B_QuizHotSpotNurse::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizHotSpotNurse;
    auto type = registry.Type<Q>("NS2B_QuizHotSpotNurse");
    type.Op("Show", &Q::Show);
    // Declares quizzes 100, 101 and 102, the same ids OnMarkerClicked forms from indexes 0 to 2.
    for (int i = 0; i < kMarkers; ++i) type.OpensQuiz(kQuizOffset + i, 10);
    type.Op("OnCorrect", &Q::OnCorrect);
}

}  // namespace ward
