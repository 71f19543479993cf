/*
 * Fills the team's score screen from global variables and turns its submit press into the flow's
 * next action. SetupSummary clears submitted_ as it opens the screen, so each opening accepts one
 * press.
 */
#include "game/scenarios/ns5a/NS5A_SummaryControl.h"

#include <string>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

int NS5A_SummaryControl::Global(const char* name) const {
    auto v = engine().Service<engine::GlobalVariables>().Find(name);
    // A missing global and one of another type are treated alike. If only totalScore fails, a
    // current score of 30 reads "30 / 0".
    if (!v || v->value().type() != engine::ValueType::Int) {
        engine::Log::Error("{}: the global \"{}\" is missing or not an int; 0 is shown", DebugName(), name);
        return 0;
    }
    return v->value().AsInt();
}

void NS5A_SummaryControl::SetupSummary() {
    submitted_ = false;
    gameObject().SetActive(true);
    std::string total = std::to_string(Global("totalScore"));
    if (newScoreLabel) newScoreLabel->SetText(std::to_string(Global("currentScore")) + " / " + total);
    if (oldScoreLabel) oldScoreLabel->SetText("   0 / " + total);
}

void NS5A_SummaryControl::OnClick_SubmitButton() {
    // A second tap would call NextActionCallback again and move the story on twice.
    if (submitted_) return;
    submitted_ = true;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->NextActionCallback();
}

void NS5A_SummaryControl::RegisterOperations(engine::OperationRegistry& registry) {
    using S = NS5A_SummaryControl;
    registry.Type<S>("NS5A_SummaryControl")
        .Op("SetupSummary", &S::SetupSummary)
        .Op("OnClick_SubmitButton", &S::OnClick_SubmitButton)
        .Op("OnClick_NextButton", &S::OnClick_NextButton);
}

}  // namespace ward
