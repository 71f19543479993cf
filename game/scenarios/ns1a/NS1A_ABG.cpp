/*
 * Turns a press of the button into the flow's NextAction event; without a flow manager the press
 * does nothing.
 */
#include "game/scenarios/ns1a/NS1A_ABG.h"

#include "engine/fsm/OperationRegistry.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS1A_ABG::OnClick_ABG() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::NextAction);
}

void NS1A_ABG::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS1A_ABG>("NS1A_ABG").Op("OnClick_ABG", &NS1A_ABG::OnClick_ABG);
}

}  // namespace ward
