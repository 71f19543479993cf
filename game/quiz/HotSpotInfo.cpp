/*
 * Counts marker taps and compares the count with the number of markers each time the graph reports
 * a closed line. A tap sends its text to the flow manager, and the exercise waits for
 * OnInfoPanelDone instead of ending on the last tap, so the last description can still be read. It
 * listens to the markers only while enabled.
 */
#include "game/quiz/HotSpotInfo.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/HotSpotMarkers.h"

namespace ward {

void HotSpotInfo::Awake() {
    hotSpots = gameObject().GetComponent<HotSpotMarkers>();
    if (!hotSpots) {
        engine::Log::Error("{}: no HotSpotMarkers on this object; the exercise cannot run", DebugName());
        return;
    }
    // A mismatch is logged but does not stop the exercise; surplus descriptions are not shown.
    if (hotSpots->count() != static_cast<int>(descriptions.size())) engine::Log::Error("DESCRIPTION COUNT MISMATCH!");
}

void HotSpotInfo::OnEnable() {
    if (hotSpots) hotSpots->OnMarkerClicked.Subscribe(this, &HotSpotInfo::OnMarkerClicked);
}

void HotSpotInfo::OnDisable() {
    if (hotSpots) hotSpots->OnMarkerClicked.Unsubscribe(this, &HotSpotInfo::OnMarkerClicked);
}

void HotSpotInfo::OnMarkerClicked(int idx) {
    if (!hotSpots || idx < 0 || idx >= hotSpots->count()) {
        engine::Log::Error("{}: no marker {}; tap ignored", DebugName(), idx);
        return;
    }
    // A marker without a description still counts, or the exercise could never end.
    std::string text;
    if (idx < static_cast<int>(descriptions.size())) text = descriptions[static_cast<std::size_t>(idx)];
    else engine::Log::Error("{}: marker {} has no description; shown as empty text", DebugName(), idx);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ShowDialog_Player_Next_NoBack(text);
    ++clickCount;
    const auto& markers = hotSpots->markers();
    // clickCount rises with each accepted tap, whichever marker it came from, so hiding the marker
    // is what keeps a second tap on it from being counted.
    if (idx < static_cast<int>(markers.size()) && markers[static_cast<std::size_t>(idx)])
        markers[static_cast<std::size_t>(idx)]->gameObject().SetActive(false);
}

void HotSpotInfo::OnInfoPanelDone() {
    // With three markers, the calls after the first and second lines return here.
    if (!hotSpots || clickCount != hotSpots->count()) return;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
}

void HotSpotInfo::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<HotSpotInfo>("HotSpotInfo").Op("OnInfoPanelDone", &HotSpotInfo::OnInfoPanelDone);
}

}  // namespace ward
