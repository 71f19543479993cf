#include "game/scenarios/ns3a/NS3A_Continue.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS3A_Continue::OnClick() {
    // A second tap in the same frame finds the button already hidden.
    if (!gameObject().activeInHierarchy()) return;
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->NextActionCallback();
}

void NS3A_Continue::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS3A_Continue>("NS3A_Continue").Op("OnClick", &NS3A_Continue::OnClick);
    registry.Type<NS3A_Continue2>("NS3A_Continue2").Op("OnClick", &NS3A_Continue2::OnClick);
}

}  // namespace ward
