/*
 * Makes the beds tappable for one step of the story and cleans up afterwards. Init gives each bed
 * a collider and a click component and starts the glow; a tap on either bed reports the action as
 * done. UnInit takes back what Init added, so the two are called as a pair.
 */
#include "game/scenarios/ns1a/BedAdjustment.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void BedAdjustment::Awake() { tweenEmission = gameObject().GetComponent<TweenColorEmission>(); }

void BedAdjustment::Init() {
    for (std::size_t i = 0; i < beds.size(); ++i) {
        if (!beds[i]) {
            engine::Log::Error("{}: bed {} is not set", DebugName(), i + 1);
            // An unset bed is logged, counted from 1, and passed over, so the other one can still
            // be tapped.
            continue;
        }
        bedCols[i] = beds[i]->AddComponent<engine::BoxCollider>();
        itmClicks[i] = beds[i]->AddComponent<ItmClick>();
        itmClicks[i]->OnItmClicked.Subscribe(this, &BedAdjustment::OnBedClicked);
    }
    if (tweenEmission) tweenEmission->PlayForward();
}

void BedAdjustment::OnBedClicked(engine::GameObject*) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void BedAdjustment::UnInit() {
    if (tweenEmission) {
        // Black emission goes in before the tween is disabled, so the bed is not left at a
        // half-way glow.
        tweenEmission->ColorSet(engine::Color::Black());
        tweenEmission->SetEnabled(false);
    }
    for (std::size_t i = 0; i < beds.size(); ++i) {
        if (itmClicks[i]) {
            itmClicks[i]->OnItmClicked.Unsubscribe(this, &BedAdjustment::OnBedClicked);
            engine().Destroy(itmClicks[i].Get());
        }
        if (bedCols[i]) engine().Destroy(bedCols[i].Get());
        // Cleared slots mean a repeated UnInit finds nothing left to remove.
        itmClicks[i] = nullptr;
        bedCols[i] = nullptr;
    }
}

void BedAdjustment::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<BedAdjustment>("BedAdjustment")
        .Op("Init", &BedAdjustment::Init)
        .Op("UnInit", &BedAdjustment::UnInit)
        .Op("OnBedClicked", &BedAdjustment::OnBedClicked);
}

}  // namespace ward
