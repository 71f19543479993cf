/*
 * Runs a find-the-signs exercise from marker taps. Each accepted tap is judged against
 * correctAnsIdx: a right marker fills and opens the panel, a wrong one is logged as a failed try,
 * and either way the tap is counted and the marker hidden. OnBtnNext closes the panel and, once
 * enough right markers are found, reports the success and the score. The open panel is itself part
 * of the state: while it shows, taps are ignored, and without it OnBtnNext does nothing. ended_
 * keeps the exercise from finishing twice.
 */
#include "game/scenarios/ns1b/NS1B_QuizHotSpot.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/HotSpotMarkers.h"

namespace ward {

void NS1B_QuizHotSpot::Awake() {
    clickCount = 0;
    hotSpots = gameObject().GetComponent<HotSpotMarkers>();
    if (!hotSpots) {
        engine::Log::Error("{}: no HotSpotMarkers on this object; the exercise cannot run", DebugName());
        return;
    }
    if (hotSpots->count() < static_cast<int>(correctAnsIdx.size())) engine::Log::Error("ANSWERS EXCEED NUMBER OF MARKERS");
}

void NS1B_QuizHotSpot::OnEnable() {
    // Paired with OnDisable, so taps are judged only while the exercise is enabled. hotSpots is
    // empty when Awake found no markers.
    if (hotSpots) hotSpots->OnMarkerClicked.Subscribe(this, &NS1B_QuizHotSpot::OnMarkerClicked);
}

void NS1B_QuizHotSpot::OnDisable() {
    if (hotSpots) hotSpots->OnMarkerClicked.Unsubscribe(this, &NS1B_QuizHotSpot::OnMarkerClicked);
}

void NS1B_QuizHotSpot::Show() { gameObject().SetActive(true); }

bool NS1B_QuizHotSpot::PanelShown() const { return panelImg && panelImg->activeSelf(); }

bool NS1B_QuizHotSpot::EvalAns(int markerIdx) const {
    return std::find(correctAnsIdx.begin(), correctAnsIdx.end(), markerIdx) != correctAnsIdx.end();
}

// The first entry mapped to the marker wins; nullopt lets the caller tell a missing finding from
// one with empty texts.
std::optional<ImgDescriptionContent> NS1B_QuizHotSpot::ContentGet(int correctIdx) const {
    for (const ImgDescriptionContent& c : imgContents)
        if (c.correctIdxMap == correctIdx) return c;
    return std::nullopt;
}

void NS1B_QuizHotSpot::OnMarkerClicked(int idx) {
    if (!hotSpots || idx < 0 || idx >= hotSpots->count()) {
        engine::Log::Error("{}: no marker {}; tap ignored", DebugName(), idx);
        return;
    }
    // While a finding is shown the other markers wait: a tap there would judge under it.
    if (ended_ || PanelShown()) return;
    // Without a flow manager the tap is still judged and counted; only the events and the log
    // entry are skipped.
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (EvalAns(idx)) {
        correctCount += 1;
        std::optional<ImgDescriptionContent> content = ContentGet(idx);
        // A right marker without its content still shows the panel, so its button ends the step.
        if (!content) engine::Log::Error("{}: right marker {} has no picture and description; shown empty", DebugName(), idx);
        if (panelSprite) {
            panelSprite->SetSpriteName(content ? content->imgName : "");
            panelSprite->gameObject().SetActive(content && !content->imgName.empty());
        }
        if (panelLbl) panelLbl->SetText(content ? content->description : "");
        if (panelImg) panelImg->SetActive(true);
        if (flow) flow->SendEvent(Enums::FlowEvent::CorrectAnswer);
    } else if (flow) {
        // For the debrief a wrong marker is a wrong try and finding every sign the right one,
        // so its try rule gives 10 less 5 a wrong marker, as here (down to 0).
        flow->attemptLog().ExerciseTry(engine().clock().time(), gameObject().name(), clickCount - correctCount + 1, false);
        flow->SendEvent(Enums::FlowEvent::WrongAnswer);
    }
    // Raised after the wrong-try entry above, which therefore adds 1 for the current tap: a wrong
    // first tap logs 0 - 0 + 1 = 1. From here on clickCount - correctCount is the number of wrong
    // markers.
    clickCount += 1;
    const auto& markers = hotSpots->markers();
    if (idx < static_cast<int>(markers.size()) && markers[static_cast<std::size_t>(idx)])
        markers[static_cast<std::size_t>(idx)]->gameObject().SetActive(false);
}

void NS1B_QuizHotSpot::OnBtnNext() {
    if (!PanelShown()) return;
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) flow->SendEvent(Enums::FlowEvent::NextAction);
    if (!ended_ && correctCount >= static_cast<int>(correctAnsIdx.size())) {
        ended_ = true;
        if (flow) flow->attemptLog().ExerciseTry(engine().clock().time(), gameObject().name(), clickCount - correctCount + 1, true);
        // The score goes in before SceneEventDone, so it is already added when the story reacts to
        // that event.
        EvalScore();
        if (flow) flow->SendEvent(Enums::FlowEvent::SceneEventDone);
    }
    if (panelImg) panelImg->SetActive(false);
}

void NS1B_QuizHotSpot::EvalScore() {
    // With 3 right markers and 1 wrong one there are 4 clicks: 10 - 5 * (4 - 3) = 5. Three wrong
    // ones give -5.
    int score = 10 - 5 * (clickCount - correctCount);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
        flow->AddCurrentScore(score);
        flow->AddTotalScore(10);
    }
}

void NS1B_QuizHotSpot::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS1B_QuizHotSpot;
    registry.Type<Q>("NS1B_QuizHotSpot")
        .Op("Show", &Q::Show).Offers(10)
        .Op("OnMarkerClicked", &Q::OnMarkerClicked)
        .Op("OnBtnNext", &Q::OnBtnNext);
}

}  // namespace ward
