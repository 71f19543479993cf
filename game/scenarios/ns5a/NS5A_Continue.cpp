/*
 * Forwards a click to the scenario flow as the event set on the component; without a flow manager
 * the click does nothing.
 */
#include "game/scenarios/ns5a/NS5A_Continue.h"

#include "engine/fsm/OperationRegistry.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS5A_Continue::OnClick() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(eventToSend);
}

void NS5A_Continue::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS5A_Continue>("NS5A_Continue").Op("OnClick", &NS5A_Continue::OnClick);
}

}  // namespace ward
