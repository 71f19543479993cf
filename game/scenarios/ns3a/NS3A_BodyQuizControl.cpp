#include "game/scenarios/ns3a/NS3A_BodyQuizControl.h"

#include <algorithm>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

namespace {

DialogControl* Dialog() { return ManagerCenter::controllerManager().dialogController(); }

}  // namespace

void NS3A_BodyQuizControl::Awake() {
    totalAnswer = static_cast<int>(answers.size());
    isSelected.assign(kHotSpots, false);
}

void NS3A_BodyQuizControl::OnEnable() {
    // An answer that names no spot could never be picked, so the exercise could never be
    // right: it is dropped, with a log line. Checked at each showing, as the scene may set
    // the answers after the exercise was made.
    std::vector<int> kept;
    for (int a : answers) {
        if (a >= 0 && a < kHotSpots) kept.push_back(a);
        else engine::Log::Error("{}: answer {} is not one of the {} spots; ignored", DebugName(), a, kHotSpots);
    }
    answers = std::move(kept);
    totalAnswer = static_cast<int>(answers.size());
    chance = 2;
    Reset();
    // Each showing starts at the head, where the assessment starts.
    if (scrollBar) scrollBar->SetValue(1, false);
    OnChange_ScrollBar();
}

void NS3A_BodyQuizControl::Show() {
    gameObject().SetActive(true);
    if (!answers.empty()) return;
    // With no answer any pick would be judged right: the exercise is refused, counted as
    // offered and missed, and the story goes on.
    engine::Log::Error("{}: no spot is an answer; the exercise is skipped", DebugName());
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(kExercise, false);
    EvalScore();
}

void NS3A_BodyQuizControl::Reset() {
    selectedHotspot = 0;
    isSelected.assign(kHotSpots, false);
    for (int i = 0; i < static_cast<int>(hotSpots.size()); ++i) {
        if (hotSpots[static_cast<std::size_t>(i)]) hotSpots[static_cast<std::size_t>(i)]->SetActive(true);
        Highlight(i, false);
    }
    gate_.Reset();
}

void NS3A_BodyQuizControl::OnChange_ScrollBar() {
    if (!imageSprite || !scrollBar) return;
    imageSprite->transform().SetLocalPosition({0, (scrollBar->value() - 0.5f) * -560.0f, 0});
}

void NS3A_BodyQuizControl::NurseLine(const std::string& text) {
    if (DialogControl* dialog = Dialog())
        dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, true, text,
                                   engine::Callback::Of(this, &NS3A_BodyQuizControl::DialogEndCallback), engine::Callback());
    else DialogEndCallback();
}

void NS3A_BodyQuizControl::SelectSpot(int n) {
    if (!gate_.Open()) return;
    if (n < 0 || n >= kHotSpots) {
        engine::Log::Error("{}: no spot {}; tap ignored", DebugName(), n);
        return;
    }
    auto i = static_cast<std::size_t>(n);
    isSelected[i] = !isSelected[i];
    selectedHotspot += isSelected[i] ? 1 : -1;
    Highlight(n, isSelected[i]);
    if (!isSelected[i]) return;
    if (i >= message.size()) engine::Log::Error("{}: spot {} has no line; it plays empty", DebugName(), n);
    NurseLine(i < message.size() ? message[i] : std::string());
}

void NS3A_BodyQuizControl::OnClick_WrongAnswer() {
    if (!gate_.Open()) return;
    NurseLine(wrongRespond);
}

void NS3A_BodyQuizControl::Highlight(int index, bool yes) {
    if (index < 0 || index >= static_cast<int>(hotSpots.size())) return;
    engine::GameObject* spot = hotSpots[static_cast<std::size_t>(index)].Get();
    if (!spot || !spot->activeSelf()) return;
    engine::Color c = yes ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 1};
    for (engine::Sprite* s : spot->GetComponentsInChildren<engine::Sprite>(true))
        if (&s->gameObject() != spot) s->SetColor(c);
}

void NS3A_BodyQuizControl::DialogEndCallback() {
    if (!gate_.Open() || selectedHotspot < totalAnswer) return;
    DialogControl* dialog = Dialog();
    bool right = std::all_of(answers.begin(), answers.end(),
                             [this](int a) { return a >= 0 && a < static_cast<int>(isSelected.size()) && isSelected[static_cast<std::size_t>(a)]; });
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ScoreExercise(kExercise, right);
    // From the verdict until the next attempt or the score, picks are ignored: one more pick
    // under the verdict line would judge again and spend a chance without an answer.
    if (right) {
        gate_.Final();
        auto next = engine::Callback::Of(this, &NS3A_BodyQuizControl::OnCorrectDialogDismiss);
        if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::CorrectAnswer, next);
        else OnCorrectDialogDismiss();
        return;
    }
    chance -= 1;
    gate_.Final();
    auto next = engine::Callback::Of(this, &NS3A_BodyQuizControl::OnWrongDialogDismiss);
    if (dialog) dialog->SetupAndPlayDialog(Enums::PresetDialogType::WrongAnswer, next);
    else OnWrongDialogDismiss();
}

void NS3A_BodyQuizControl::OnCorrectDialogDismiss() { EvalScore(); }

void NS3A_BodyQuizControl::OnWrongDialogDismiss() {
    if (chance <= 0) EvalScore();
    else Reset();
}

// The points were given at the verdicts (the try rule's 10, 5 or 0 come to chance x 5).
void NS3A_BodyQuizControl::EvalScore() {
    gate_.Final();
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS3A_BodyQuizControl::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS3A_BodyQuizControl;
    registry.Type<Q>("NS3A_BodyQuizControl")
        .Op("Show", &Q::Show).Offers(10)
        .Op("OnClick_Eye", &Q::OnClick_Eye)
        .Op("OnClick_Mouth", &Q::OnClick_Mouth)
        .Op("OnClick_Lung", &Q::OnClick_Lung)
        .Op("OnClick_Heart", &Q::OnClick_Heart)
        .Op("OnClick_UpperLimb", &Q::OnClick_UpperLimb)
        .Op("OnClick_RadialPulse", &Q::OnClick_RadialPulse)
        .Op("OnClick_Ear", &Q::OnClick_Ear)
        .Op("OnClick_Nose", &Q::OnClick_Nose)
        .Op("OnClick_Head", &Q::OnClick_Head)
        .Op("OnClick_Neck", &Q::OnClick_Neck)
        .Op("OnClick_Perineal_Area", &Q::OnClick_Perineal_Area)
        .Op("OnClick_Toe", &Q::OnClick_Toe)
        .Op("OnClick_WrongAnswer", &Q::OnClick_WrongAnswer)
        .Op("OnChange_ScrollBar", &Q::OnChange_ScrollBar)
        .Op("SelectSpot", &Q::SelectSpot)
        .Op("Highlight", &Q::Highlight)
        .Op("Reset", &Q::Reset)
        .Op("EvalScore", &Q::EvalScore)
        .Op("DialogEndCallback", &Q::DialogEndCallback)
        .Op("OnCorrectDialogDismiss", &Q::OnCorrectDialogDismiss)
        .Op("OnWrongDialogDismiss", &Q::OnWrongDialogDismiss);
}

}  // namespace ward
