/*
 * Shows the blood gas result in a dialog when its button is tapped and lets the end of that dialog
 * advance the flow.
 */
#include "game/scenarios/ns1b/NS1B_ABG.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

// The figures repeat the constants in the header, so change both together. They fit one another:
// 33 / (0.03 x 46) is about 23.9, whose logarithm 1.38 plus 6.1 gives pH 7.48.
std::string NS1B_ABG::Text() {
    return "ABG result shows:\n"
           "pH: 7.48             pCO2: 46mmHg\n"
           "HCO3: 33mEq/L\n"
           "PaO2: 56mmHg\n"
           "SaO2: 88%";
}

void NS1B_ABG::OnClick_ABG() {
    // Hidden first, so a second tap cannot open the dialog twice. The button stays hidden even
    // when the error below is logged.
    gameObject().SetActive(false);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    DialogControl* dialog = ManagerCenter::controllerManager().dialogController();
    if (!flow || !dialog) {
        engine::Log::Error("{}: no flow manager or dialog panel; the blood gas cannot be shown", DebugName());
        return;
    }
    dialog->SetupAndPlayDialog(Enums::DialogPortrait::Player, false, false, Text(),
                               engine::Callback::Of(flow, &ScenarioFlowManager::ActionDoneCallback), engine::Callback());
}

void NS1B_ABG::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS1B_ABG>("NS1B_ABG").Op("OnClick_ABG", &NS1B_ABG::OnClick_ABG);
}

}  // namespace ward
