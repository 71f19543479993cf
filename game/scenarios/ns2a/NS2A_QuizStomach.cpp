/*
 * Lets the player toggle spots and judges the choice as soon as kMarks of them are on. Awake wires
 * each button to its index and drops right spots that do not exist; OnEnable then clears attempts,
 * gate and marks for each showing. OnBtnClick keeps selected and clickCount in step and calls
 * EvalAction at the limit. A first miss clears the marks once its line closes, while a right
 * answer or second miss ends through ActionDone.
 */
#include "game/scenarios/ns2a/NS2A_QuizStomach.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

void NS2A_QuizStomach::Show() { gameObject().SetActive(true); }

namespace {

void Preset(Enums::PresetDialogType type, engine::Callback then) {
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController()) dialog->SetupAndPlayDialog(type, std::move(then));
}

}  // namespace

void NS2A_QuizStomach::Awake() {
    // Each callback carries its place in btns, so the order of the buttons is what correctIdxs
    // refers to. Empty handles are passed over but still hold their index.
    for (std::size_t i = 0; i < btns.size(); ++i)
        if (btns[i]) btns[i]->AddOnClick(engine::Callback::Of(this, &NS2A_QuizStomach::OnBtnClick, static_cast<int>(i)));
    if (btnDone) btnDone->SetIsEnabled(false);
    // EvalAns uses these numbers to index selected without a check, so those outside the buttons
    // have to go before the first verdict.
    std::erase_if(correctIdxs, [this](int i) {
        bool outside = i < 0 || i >= static_cast<int>(btns.size());
        if (outside) engine::Log::Error("{}: right spot {} is not one of its {} spots; left out", DebugName(), i, btns.size());
        return outside;
    });
}

void NS2A_QuizStomach::OnEnable() {
    attempt = 0;
    ended_ = false;
    gate_.Reset();
    Reset();
}

// The sprite in every button state, so hovering or pressing does not bring back the old one.
void NS2A_QuizStomach::ShowSpot(int idx, const char* sprite) {
    engine::Button* b = btns[static_cast<std::size_t>(idx)].Get();
    if (!b) return;
    b->SetNormalSprite(sprite);
    b->hoverSprite = b->pressedSprite = b->disabledSprite = sprite;
    if (auto* s = b->gameObject().GetComponent<engine::Sprite>()) s->SetSpriteName(sprite);
}

void NS2A_QuizStomach::Reset() {
    // Marks and clickCount must be cleared together: a count left over would bring the verdict
    // before three spots are marked.
    selected.assign(btns.size(), false);
    for (int i = 0; i < static_cast<int>(btns.size()); ++i) ShowSpot(i, "hotspot");
    clickCount = 0;
}

void NS2A_QuizStomach::OnBtnClick(int idx) {
    if (idx < 0 || idx >= static_cast<int>(btns.size())) {
        engine::Log::Error("{}: there is no spot {}", DebugName(), idx);
        return;
    }
    if (!gate_.Open() || ended_) return;
    auto at = static_cast<std::size_t>(idx);
    selected[at] = !selected[at];
    // A second tap takes the mark back, so only spots now marked count: tapping 0, 1, 1, 2 gives
    // 1, 2, 1, 2 and no verdict yet.
    clickCount += selected[at] ? 1 : -1;
    ShowSpot(idx, selected[at] ? "hotspot_selected" : "hotspot");
    if (clickCount >= kMarks) EvalAction();
}

bool NS2A_QuizStomach::EvalAns2(int idx) const {
    return std::find(correctIdxs.begin(), correctIdxs.end(), idx) != correctIdxs.end();
}

// Asks only that each right spot is marked, not that no other is. With correctIdxs {1, 4}, the
// marks 1, 4 and 6 pass.
bool NS2A_QuizStomach::EvalAns() const {
    return std::all_of(correctIdxs.begin(), correctIdxs.end(),
                       [this](int i) { return selected[static_cast<std::size_t>(i)]; });
}

void NS2A_QuizStomach::EvalAction() {
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    bool right = EvalAns();
    if (flow) flow->ScoreExercise(kExercise, right);
    if (right) {
        gate_.Final();
        Preset(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS2A_QuizStomach::OnCorrectDialogDismiss));
        return;
    }
    attempt += 1;
    if (attempt == 1) {
        // Hold shuts the gate for the length of the line. Without it a tap could change the three
        // marks before OnWrongDialogTryAgain clears them.
        Preset(Enums::PresetDialogType::PleaseTryAgain,
               gate_.Hold(this, engine::Callback::Of(this, &NS2A_QuizStomach::OnWrongDialogTryAgain)));
    } else {
        gate_.Final();
        Preset(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS2A_QuizStomach::OnWrongDialogDismiss));
    }
}

void NS2A_QuizStomach::OnCorrectDialogDismiss() { ActionDone(); }
void NS2A_QuizStomach::OnWrongDialogTryAgain() { Reset(); }

void NS2A_QuizStomach::OnWrongDialogDismiss() {
    // Clears the marks first, as ActionDone hides the object at its end.
    Reset();
    ActionDone();
}

void NS2A_QuizStomach::ActionDone() {
    if (ended_) return;
    // Marked as ended before the event is sent, so a nested call cannot report ActionDone twice.
    ended_ = true;
    engine::Log::Info("{}: earned {} of 10", DebugName(), EvalScore());
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
}

// The first miss costs 5 and the second the other 5; the floor of 0 guards against any further
// count.
int NS2A_QuizStomach::EvalScore() const { return std::max(0, 10 - 5 * attempt); }

void NS2A_QuizStomach::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS2A_QuizStomach;
    registry.Type<Q>("NS2A_QuizStomach").Op("Show", &Q::Show).Offers(10).Op("OnBtnClick", &Q::OnBtnClick);
}

}  // namespace ward
