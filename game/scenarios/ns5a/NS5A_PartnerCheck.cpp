/*
 * Compares the partner's progress with this device's and sends MultiPlayerMsg if the waiting step
 * may already end. It needs a MultiPlayMsgControl on the same object, which supplies this device's
 * own counter; the partner's comes from the network manager.
 */
#include "game/scenarios/ns5a/NS5A_PartnerCheck.h"

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/multiplayer/MultiPlayMsgControl.h"
#include "game/multiplayer/NetworkManager.h"

namespace ward {

void NS5A_PartnerCheck::Check() {
    auto* control = gameObject().GetComponent<MultiPlayMsgControl>();
    if (!control) {
        engine::Log::Error("{}: no partner-message control on this object; nothing to check", DebugName());
        return;
    }
    auto v = engine().Service<engine::GlobalVariables>().Find("playerNum");
    // A missing or non-integer variable gives 0, which matches neither player, so nothing is sent.
    int player = v && v->value().type() == engine::ValueType::Int ? v->value().AsInt() : 0;
    int partner = ManagerCenter::networkManager().partnerSce, mine = control->CurScenario();
    // With mine at 3, player 1 goes on when partner is 3, while player 2 needs 4 or more.
    if ((player == 1 && partner == mine) || (player == 2 && mine < partner))
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::MultiPlayerMsg);
}

void NS5A_PartnerCheck::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS5A_PartnerCheck>("NS5A_PartnerCheck").Op("Check", &NS5A_PartnerCheck::Check);
}

}  // namespace ward
