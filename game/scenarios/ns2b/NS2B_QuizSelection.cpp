/*
 * Keeps the state of each tick by its place in the grid and compares it with the answer key at the
 * same place. OnItmToggle writes itmIsToggle; Eval reads it, scores the check and passes the
 * result to verdicts_. The grid must hold its choices before Awake, which sizes itmIsToggle from
 * them, and their order must not change afterwards. A check does not clear the ticks.
 */
#include "game/scenarios/ns2b/NS2B_QuizSelection.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Toggle.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS2B_QuizSelection::Awake() {
    if (!grid) grid = gameObject().GetComponentInChildren<engine::Grid>(true);
    if (!grid) {
        engine::Log::Error("{}: no grid of choices", DebugName());
        return;
    }
    std::size_t n = grid->GetChildList().size();
    itmIsToggle.assign(n, false);
    if (correctIdxs.size() < n)
        engine::Log::Warn("{}: {} choices but {} answers; the choices without one must not be ticked", DebugName(), n,
                          correctIdxs.size());
}

void NS2B_QuizSelection::OnItmToggle(engine::GameObject* toggle) {
    if (!verdicts_.Open() || !grid || !toggle) return;
    std::vector<engine::GameObject*> choices = grid->GetChildList();
    auto at = std::find(choices.begin(), choices.end(), toggle);
    auto index = static_cast<std::size_t>(at - choices.begin());
    // The second test catches a choice added after Awake, which has no entry to write to.
    if (at == choices.end() || index >= itmIsToggle.size()) {
        engine::Log::Warn("{}: {} is not one of the choices; ignored", DebugName(), toggle->name());
        return;
    }
    auto* t = toggle->GetComponent<engine::Toggle>();
    itmIsToggle[index] = t && t->value();
}

void NS2B_QuizSelection::Show() { gameObject().SetActive(true); }

void NS2B_QuizSelection::Eval() {
    if (!verdicts_.Open()) return;
    bool right = true;
    // Each choice must match, so a forgotten tick is as wrong as one too many; the loop stops at
    // the first difference. With ticks {true, false, true} and the key {true, false}, the third
    // choice has no entry, counts as false and makes the check wrong.
    for (std::size_t i = 0; i < itmIsToggle.size() && right; ++i)
        right = itmIsToggle[i] == (i < correctIdxs.size() && correctIdxs[i]);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(kExercise, right);
    verdicts_.Judge(right, attempt, this, engine::Callback::Of(this, &NS2B_QuizSelection::OnQuizDone),
                    engine::Callback::Of(this, &NS2B_QuizSelection::OnQuizDone));
}

void NS2B_QuizSelection::OnQuizDone() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
    gameObject().SetActive(false);
}

void NS2B_QuizSelection::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2B_QuizSelection;
    registry.Type<Q>("NS2B_QuizSelection")
        .Op("Show", &Q::Show)
        .Offers(10)
        .Op("OnItmToggle", &Q::OnItmToggle)
        .Op("Eval", &Q::Eval)
        .Op("OnQuizDone", &Q::OnQuizDone);
}

}  // namespace ward
