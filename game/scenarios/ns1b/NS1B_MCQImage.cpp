/*
 * Runs a picture quiz from its showing to its score. Enabling the object filters the answers,
 * clears the picks and restores both chances. Select toggles picks and CheckAnswer judges them,
 * leading to Retry for another go or to End, which scores, signals the flow and hides the object.
 * Picks and checks both ask the verdict gate first, so they are ignored while it is closed.
 */
#include "game/scenarios/ns1b/NS1B_MCQImage.h"

#include <algorithm>

#include "engine/Engine.h"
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

namespace {

constexpr engine::Color kPicked{0, 1, 0, 1};

void Preset(Enums::PresetDialogType type, engine::Callback then) {
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController()) dialog->SetupAndPlayDialog(type, std::move(then));
}

}  // namespace

void NS1B_MCQImage::OnEnable() {
    gate_.Reset();
    // An answer that names no option would read past the picks: it is left out.
    valid_.clear();
    for (int a : answers) {
        if (a < 0 || a >= static_cast<int>(options.size())) {
            engine::Log::Error("{}: answer {} is not one of the {} options; ignored", DebugName(), a, options.size());
            continue;
        }
        // A repeated answer would raise the number of picks asked for: 2, 2, 5 becomes 2, 5 and
        // needs two picks, not three.
        if (std::find(valid_.begin(), valid_.end(), a) == valid_.end()) valid_.push_back(a);
    }
    // Must follow the filtering, because Reload counts valid_. The chances are reset here and not
    // in Reload, which Retry also calls and which would otherwise give endless tries.
    Reload();
    chance = 2;
}

void NS1B_MCQImage::Show() { gameObject().SetActive(true); }

void NS1B_MCQImage::Reload() {
    if (nextbutton) nextbutton->gameObject().SetActive(false);
    for (auto& option : options)
        if (option) option->stateColors = false;
    totalAnswer = static_cast<int>(valid_.size());
    selected.assign(options.size(), false);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) Tint(i, false);
    totalSelected = 0;
    points = 10;
}

// The option's frame, the button's own sprite: tinting the sign's picture itself would hide
// the sign the student wants to check before submitting.
void NS1B_MCQImage::Tint(int index, bool picked) {
    engine::Button* b = options[static_cast<std::size_t>(index)].Get();
    if (!b) return;
    if (auto* sprite = b->gameObject().GetComponent<engine::Sprite>()) sprite->SetColor(picked ? kPicked : engine::Color::White());
}

void NS1B_MCQImage::Select(int index) {
    if (index < 0 || index >= static_cast<int>(options.size()) || index >= static_cast<int>(selected.size())) return;
    if (!gate_.Open()) return;
    auto at = static_cast<std::size_t>(index);
    selected[at] = !selected[at];
    totalSelected += selected[at] ? 1 : -1;
    Tint(index, selected[at]);
    // With three answers the button appears at the third pick and goes again if one is taken back.
    if (nextbutton) nextbutton->gameObject().SetActive(totalSelected >= totalAnswer);
}

void NS1B_MCQImage::CheckAnswer() {
    if (!gate_.Open() || totalSelected < totalAnswer) return;
    bool right = std::all_of(valid_.begin(), valid_.end(), [&](int a) { return selected[static_cast<std::size_t>(a)]; });
    // Each verdict is a try for the debrief, whose try rule gives what the chances give here.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager())
        flow->attemptLog().ExerciseTry(engine().clock().time(), gameObject().name(), 3 - chance, right);
    if (right) {
        gate_.Final();
        Preset(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS1B_MCQImage::End));
        return;
    }
    // Lowered only after the try is logged, so 3 - chance numbers the tries 1 and 2.
    chance -= 1;
    if (chance > 0) {
        // The picks stay as they are until the try-again line is closed.
        Preset(Enums::PresetDialogType::PleaseTryAgain, gate_.Hold(this, engine::Callback::Of(this, &NS1B_MCQImage::Retry)));
    } else {
        gate_.Final();
        Preset(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS1B_MCQImage::End));
    }
}

void NS1B_MCQImage::Retry() { Reload(); }

void NS1B_MCQImage::End() {
    // The score goes in before ActionDone is sent, so the flow has it when the story moves on.
    EvalScore();
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
}

void NS1B_MCQImage::EvalScore() {
    // With points at 10 from Reload, this gives 10 when both chances are left, 5 after one miss
    // and 0 after two. It changes points itself, so it should run once per round.
    points = points + 5 * chance - 10;
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) {
        flow->AddCurrentScore(points);
        flow->AddTotalScore(10);
    }
}

void NS1B_MCQImage::RegisterOperations(engine::OperationRegistry& registry) {
    using Q = NS1B_MCQImage;
    // The 10 points offered with Show must equal the total that EvalScore adds.
    registry.Type<Q>("NS1B_MCQImage")
        .Op("Show", &Q::Show).Offers(10)
        .Op("Select", &Q::Select)
        .Op("CheckAnswer", &Q::CheckAnswer)
        .Op("Retry", &Q::Retry)
        .Op("End", &Q::End)
        .Op("Reload", &Q::Reload);
}

}  // namespace ward
