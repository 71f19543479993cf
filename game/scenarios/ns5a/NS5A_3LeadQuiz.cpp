/*
 * Runs quizzes in which spots are marked until the required number is reached, when the selection
 * is judged at once. NS5A_SpotQuiz holds the common flow from ShowQuiz through Select to QuizDone,
 * while the two derived classes decide what counts as right and whether their answers are usable.
 * A first wrong selection is cleared for another try; a right one or a second wrong one ends the
 * quiz and reports the action done.
 */
#include "game/scenarios/ns5a/NS5A_3LeadQuiz.h"

#include <algorithm>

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

constexpr engine::Color kMarked{0.3f, 0.85f, 0.35f, 1};

void Preset(Enums::PresetDialogType type, engine::Callback then) {
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(type, std::move(then));
}

}  // namespace

// Every showing starts afresh, with two chances, no marks and the gate reset, so nothing carries
// over from an earlier exercise on the same object.
void NS5A_SpotQuiz::OnEnable() {
    chance = 2;
    points = 10;
    gate_.Reset();
    selected.assign(spots.size(), false);
    select_total = 0;
    for (auto& s : spots) {
        if (!s) continue;
        // The colours set here stay: the button does not tint the spot.
        if (auto* b = s->gameObject().GetComponent<engine::Button>()) b->stateColors = false;
    }
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) Paint(i);
}

void NS5A_SpotQuiz::ShowQuiz(std::string exercise) {
    // Stored before the check, because Score needs the name even when the quiz is refused.
    exercise_ = std::move(exercise);
    // A quiz with unusable answers is never shown: it is scored as a miss and reported done, so
    // the story goes on.
    std::string problem = AnswerProblem();
    if (!problem.empty()) {
        engine::Log::Error("{}: quiz refused: {}", DebugName(), problem);
        gameObject().SetActive(false);
        Score(false);
        if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
        return;
    }
    gameObject().SetActive(true);
}

// Callers count spots from 1, the vectors from 0: isMarked(1) reads index 0.
bool NS5A_SpotQuiz::isMarked(int spot) const { return Marked(spot - 1); }

void NS5A_SpotQuiz::Select(int spot) {
    int i = spot - 1;
    if (i < 0 || i >= static_cast<int>(spots.size()) || i >= kMaxSpots) {
        engine::Log::Error("{}: Select{}: there are {} spots; the tap is ignored", DebugName(), spot, spots.size());
        return;
    }
    // A verdict is showing, or the quiz is over.
    if (!gate_.Open()) return;
    if (selected.size() != spots.size()) selected.assign(spots.size(), false);
    auto at = static_cast<std::size_t>(i);
    selected[at] = !selected[at];
    // Kept in step with the toggles, so tapping one spot twice leaves the total unchanged.
    select_total += selected[at] ? 1 : -1;
    Paint(i);
    // Nothing is judged until the count fits. If three marks are needed, the first two can still
    // be taken back, and the third triggers the verdict.
    if (select_total != AnswerCount()) return;
    if (IsRight()) {
        gate_.Final();
        Preset(Enums::PresetDialogType::CorrectAnswer, engine::Callback::Of(this, &NS5A_SpotQuiz::OnCorrect));
        return;
    }
    // A wrong selection is scored here at once; a right one is scored in OnCorrect, after the
    // dialog.
    Score(false);
    chance -= 1;
    if (chance > 0) {
        // ResetQuestion hangs on the dialog's callback, so the wrong marks stay painted until that
        // runs.
        Preset(Enums::PresetDialogType::PleaseTryAgain, gate_.Hold(this, engine::Callback::Of(this, &NS5A_SpotQuiz::ResetQuestion)));
        return;
    }
    gate_.Final();
    Preset(Enums::PresetDialogType::WrongAnswer, engine::Callback::Of(this, &NS5A_SpotQuiz::QuizDone));
}

// Clears the marks only; chance is left alone, so a spent try stays spent.
void NS5A_SpotQuiz::ResetQuestion() {
    selected.assign(spots.size(), false);
    select_total = 0;
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) Paint(i);
}

void NS5A_SpotQuiz::OnCorrect() {
    // Gives 2 * 5 = 10 on the first try and 1 * 5 = 5 on the second.
    points = chance * 5;
    Score(true);
    QuizDone();
}

void NS5A_SpotQuiz::QuizDone() {
    ResetQuestion();
    // Hidden before the story is told, so a next step that shows this quiz again is not undone.
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void NS5A_SpotQuiz::Score(bool right) {
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    if (exercise_.empty()) {
        engine::Log::Error("{}: shown without ShowQuiz(exercise); the try is not scored", DebugName());
        return;
    }
    flow->ScoreExercise(exercise_, right);
}

void NS5A_SpotQuiz::Paint(int index) {
    if (index < 0 || index >= static_cast<int>(spots.size())) return;
    if (engine::Sprite* s = spots[static_cast<std::size_t>(index)].Get())
        s->SetColor(Marked(index) ? kMarked : engine::Color::White());
}

void NS5A_SpotQuiz::RegisterCommon(engine::OperationRegistry& registry) {
    using Q = NS5A_SpotQuiz;
    registry.Type<Q>("NS5A_SpotQuiz")
        .Op("ShowQuiz", &Q::ShowQuiz).OffersOncePer(10, 0)
        .Op("Select1", &Q::Select1)
        .Op("Select2", &Q::Select2)
        .Op("Select3", &Q::Select3)
        .Op("Select4", &Q::Select4)
        .Op("Select5", &Q::Select5)
        .Op("Select6", &Q::Select6)
        .Op("Select7", &Q::Select7)
        .Op("Select8", &Q::Select8);
}

// Looks only for missing answers, not for extra marks; the count test in Select has already run.
bool NS5A_3LeadQuiz::IsRight() const {
    return std::all_of(answers.begin(), answers.end(), [&](int a) { return Marked(a); });
}

std::string NS5A_3LeadQuiz::AnswerProblem() const {
    // An empty list must be refused, because all_of over nothing is true and any selection would
    // pass as right.
    if (answers.empty()) return "it has no answer";
    for (int a : answers)
        if (a < 0 || a >= static_cast<int>(spots.size()))
            return "answer " + std::to_string(a) + " is not one of its " + std::to_string(spots.size()) + " spots";
    return {};
}

// Each slot needs at least one of its spots marked. With slots {0, 1} and {2}, marks 1 and 2 are
// right, while 0 and 1 leave the second slot unmet.
bool NS5A_3LeadQuiz_MultipleAns::IsRight() const {
    return std::all_of(answers.begin(), answers.end(), [&](const std::vector<int>& slot) {
        return std::any_of(slot.begin(), slot.end(), [&](int a) { return Marked(a); });
    });
}

std::string NS5A_3LeadQuiz_MultipleAns::AnswerProblem() const {
    if (answers.empty()) return "it has no answer slots";
    for (const auto& slot : answers) {
        // any_of over an empty slot is false, so such a quiz could never be answered rightly.
        if (slot.empty()) return "an answer slot has no spot";
        for (int a : slot)
            if (a < 0 || a >= static_cast<int>(spots.size()))
                return "answer " + std::to_string(a) + " is not one of its " + std::to_string(spots.size()) + " spots";
    }
    return {};
}

}  // namespace ward

namespace ward {

// The shared operations are registered on the base type, and Base links this type to them.
void NS5A_3LeadQuiz::RegisterOperations(engine::OperationRegistry& registry) {
    RegisterCommon(registry);
    registry.Type<NS5A_3LeadQuiz>("NS5A_3LeadQuiz").Base<NS5A_SpotQuiz>();
}

void NS5A_3LeadQuiz_MultipleAns::RegisterOperations(engine::OperationRegistry& registry) {
    RegisterCommon(registry);
    registry.Type<NS5A_3LeadQuiz_MultipleAns>("NS5A_3LeadQuiz_MultipleAns").Base<NS5A_SpotQuiz>();
}

}  // namespace ward
