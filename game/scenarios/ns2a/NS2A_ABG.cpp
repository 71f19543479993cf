/*
 * Plays the chosen result text as a dialog line when the button is clicked, with the flow
 * manager's ActionDoneCallback attached to move the story on. The story picks the text beforehand
 * through setIndex.
 */
#include "game/scenarios/ns2a/NS2A_ABG.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

std::string NS2A_ABG::Text() const {
    // With two texts, indexes 0 and 1 are good; 2 or -1 falls through to the logged empty line.
    if (index >= 0 && index < static_cast<int>(msg.size())) return msg[static_cast<std::size_t>(index)];
    // The line still plays, so its closing still moves the story on.
    engine::Log::Error("{}: no result text {} (it has {}); an empty line is shown", DebugName(), index, msg.size());
    return "";
}

void NS2A_ABG::OnClick_ABG() {
    // Hidden first, so a second tap cannot start the line again.
    gameObject().SetActive(false);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (!flow || !dialog) {
        engine::Log::Error("{}: no flow manager or dialog panel; the results cannot be shown", DebugName());
        return;
    }
    dialog->SetupAndPlayDialog(Enums::DialogPortrait::Player, false, false, Text(),
                               engine::Callback::Of(flow, &ScenarioFlowManager::ActionDoneCallback), engine::Callback());
}

void NS2A_ABG::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS2A_ABG>("NS2A_ABG").Op("setIndex", &NS2A_ABG::setIndex).Op("OnClick_ABG", &NS2A_ABG::OnClick_ABG);
}

}  // namespace ward
