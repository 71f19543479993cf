/*
 * Judges the student's taps one at a time against an accepted order. The first tap picks the
 * order, and nextAnswer is then both the number of right taps and the index of the next expected
 * spot. A mistake or a finished order closes the gate and plays a preset dialog, whose callback
 * hides the exercise and passes the verdict to the flow. Enabling the object starts a new attempt.
 */
#include "game/scenarios/ns1a/NS1A_LungQuizControl.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

namespace {

void Preset(Enums::PresetDialogType type, engine::Callback then) {
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController()) dialog->SetupAndPlayDialog(type, std::move(then));
}

}  // namespace

void NS1A_LungQuizControl::OnEnable() {
    if (zoomPanel) zoomPanel->SetActive(false);
    isWrong = false;
    verdict_.Reset();
    nextAnswer = 0;
    // useSequence and answerLength need no reset here, since the first accepted tap sets them.
    selected.assign(kSpots, false);
    for (int i = 0; i < kSpots; ++i) ShowSpot(i, "hotspot");
}

// The sprite in every button state, so hovering or pressing does not bring back the old one.
void NS1A_LungQuizControl::ShowSpot(int index, const char* sprite) {
    // The index counts from 0, while option numbers count from 1. A spot with no sprite is not
    // drawn, but its taps still count.
    engine::Sprite* s = spotSprite[static_cast<std::size_t>(index)].Get();
    if (!s) return;
    s->SetSpriteName(sprite);
    if (auto* b = s->gameObject().GetComponent<engine::Button>()) {
        b->SetNormalSprite(sprite);
        b->hoverSprite = b->pressedSprite = b->disabledSprite = sprite;
    }
}

void NS1A_LungQuizControl::SelectSpot(int optionNumber) {
    if (optionNumber < 1 || optionNumber > kSpots) {
        engine::Log::Error("{}: there is no spot {}", DebugName(), optionNumber);
        return;
    }
    auto at = static_cast<std::size_t>(optionNumber - 1);
    // Tapping a chosen spot again is ignored, not judged: after 1 and 2, another 1 is no mistake.
    if (!verdict_.Open() || selected[at]) return;
    selected[at] = true;
    if (nextAnswer == 0) {
        // Only 1 or 2 can open an order, so starting at 3, 4, 5 or 6 is wrong at once.
        if (optionNumber == 2) useSequence = 2;
        else if (optionNumber == 1) useSequence = 1;
        else return Wrong();
        answerLength = static_cast<int>((useSequence == 2 ? sequence2 : sequence1).size());
        nextAnswer = 1;
    } else {
        const std::vector<int>& order = useSequence == 2 ? sequence2 : sequence1;
        // In the order 1 2 4 3 5 6, after taps 1 and 2 nextAnswer is 2 and the entry there is 4,
        // so 4 is accepted and 3 fails. The length is tested first to keep the index in range.
        if (nextAnswer >= static_cast<int>(order.size()) || order[static_cast<std::size_t>(nextAnswer)] != optionNumber) return Wrong();
        nextAnswer += 1;
        if (nextAnswer == answerLength) {
            // Reached on the sixth right tap. The code carries on below, so the last spot is also
            // marked and heard.
            verdict_.Final();
            Preset(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS1A_LungQuizControl::CorrectAnswerCallback));
        }
    }
    // The wrong branches have returned by now, so a mistaken spot is neither marked nor heard.
    ShowSpot(optionNumber - 1, "hotspot_selected");
    wheezingSound.Play();
}

void NS1A_LungQuizControl::Wrong() {
    isWrong = true;
    // Closed before the dialog starts, so taps made while it plays change nothing.
    verdict_.Final();
    Preset(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS1A_LungQuizControl::WrongAnswerCallback));
}

void NS1A_LungQuizControl::CorrectAnswerCallback() {
    // The exercise is hidden and the base UI brought back before the flow hears the verdict and
    // moves on.
    CloseLungQuiz();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->CorrectAnswerCallback();
}

void NS1A_LungQuizControl::WrongAnswerCallback() {
    CloseLungQuiz();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->WrongAnswerCallback();
}

void NS1A_LungQuizControl::CloseLungQuiz() {
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ShowBaseUI();
}

// Activating the object runs OnEnable, which does the resetting.
void NS1A_LungQuizControl::ShowLungQuiz() { gameObject().SetActive(true); }

void NS1A_LungQuizControl::OnClick_Magnify() {
    if (referenceImageSprite) {
        // The zoom opens centred and at normal size, which matches the slider being put back to 0
        // below.
        referenceImageSprite->transform().SetLocalPosition({0, 0, 0});
        if (engine::Transform* pivot = referenceImageSprite->transform().parent()) pivot->SetLocalScale({1, 1, 1});
    }
    if (scrollBar) scrollBar->SetValue(0);
    if (zoomPanel) zoomPanel->SetActive(true);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->HideBaseUI();
}

void NS1A_LungQuizControl::OnChange_DragBar() {
    if (!scrollBar || !referenceImageSprite) return;
    float v = scrollBar->value();
    // The image's parent is scaled, not the image, so OnClick_Magnify must reset both. A slider
    // value of 0 gives normal size, 0.5 double and 1 triple.
    if (engine::Transform* pivot = referenceImageSprite->transform().parent()) pivot->SetLocalScale({1 + 2 * v, 1 + 2 * v, 1});
}

void NS1A_LungQuizControl::OnClick_CloseZoom() {
    if (zoomPanel) zoomPanel->SetActive(false);
}

void NS1A_LungQuizControl::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS1A_LungQuizControl;
    registry.Type<Q>("NS1A_LungQuizControl")
        .Op("ShowLungQuiz", &Q::ShowLungQuiz)
        .Op("CloseLungQuiz", &Q::CloseLungQuiz)
        .Op("OnClick_Spot1", &Q::OnClick_Spot1)
        .Op("OnClick_Spot2", &Q::OnClick_Spot2)
        .Op("OnClick_Spot3", &Q::OnClick_Spot3)
        .Op("OnClick_Spot4", &Q::OnClick_Spot4)
        .Op("OnClick_Spot5", &Q::OnClick_Spot5)
        .Op("OnClick_Spot6", &Q::OnClick_Spot6)
        .Op("SelectSpot", &Q::SelectSpot)
        .Op("OnClick_Magnify", &Q::OnClick_Magnify)
        .Op("OnChange_DragBar", &Q::OnChange_DragBar)
        .Op("CorrectAnswerCallback", &Q::CorrectAnswerCallback)
        .Op("WrongAnswerCallback", &Q::WrongAnswerCallback);
}

}  // namespace ward
