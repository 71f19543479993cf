/*
 * Starts the shared walk for the nurse and, when it calls back, puts her in the idle clip and
 * reports the action done to the story flow.
 */
#include "game/scenarios/ns3a/NS3A_NurseMovement.h"

#include "engine/anim/Animation.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ward/Walk.h"

namespace ward {

void NS3A_NurseMovement::StartMoving() {
    Walk::Start(*this, nurseGO.Get(), nullptr, endPoint.Get(), duration,
                engine::Callback::Of(this, &NS3A_NurseMovement::TweenCallback));
}

void NS3A_NurseMovement::TweenCallback() {
    // A nurse that is gone or has no player loses only the clip; the story still goes on.
    if (nurseGO)
        if (auto* anim = nurseGO->GetComponent<engine::Animation>()) anim->CrossFade("Idle");
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS3A_NurseMovement::RegisterOperations(engine::OperationRegistry& registry) {
    using N = NS3A_NurseMovement;
    registry.Type<N>("NS3A_NurseMovement").Op("StartMoving", &N::StartMoving).Op("TweenCallback", &N::TweenCallback);
}

}  // namespace ward
