/*
 * Runs the foot examination one question at a time. SetQuestion checks the entry, offers its
 * points and shows three markers; taps then reach OnClick_Ans, which spends a chance on a wrong
 * marker or opens the finding on the right one, and OnClick_Continue ends the question and reports
 * the action done. curQuesNum is -1 while no question is open, and gate_ keeps taps out while a
 * verdict is showing.
 */
#include "game/scenarios/ns3b/NS3B_TabQuestion.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/quiz/HotSpotMarkers.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

// Indexed by question number minus one. All five entries are needed: a missing one would be a null
// pointer, from which Bind could not make a string.
const std::array<const char*, NS3B_TabQuestion::kQuestions> NS3B_TabQuestion::kFindings{
    "Right foot is pink and left foot is pale in colour.",
    "Uses both right and left dorsum to feel for the temperature of the patient's leg.\n\nThe right foot is warm, and the "
    "left foot is cool.",
    "Press the right and left toe's nail bed to check for capillary refill. \n\nThe capillary refill for right toe is 1 "
    "sec, and the left toe is 4 sec.",
    "Feels for dorsalis pedis pulse on both feet.\n\nRight foot is strong, Left foot is weak.",
    // Pitting oedema is graded 1+ to 4+: "3+", where the source text had "3++".
    "Press against the bony prominent area over the left and right feet to check for indentation (depth) for "
    "oedema.\n\nRight foot - no indentation (normal); Left foot- 3+ (indentation).",
};

void NS3B_TabQuestion::Start() { Bind(); }

// On the first frame, or at the first SetQuestion when the graph shows the exercise and sets
// its question in one step (before the first frame).
void NS3B_TabQuestion::Bind() {
    // Start may come after the first SetQuestion. A second pass would then hide the markers just
    // shown and subscribe to the clicks again.
    if (bound_) return;
    bound_ = true;
    textureDesList.assign(kFindings.begin(), kFindings.end());
    hotSpotCreater = gameObject().GetComponent<HotSpotMarkers>();
    if (!hotSpotCreater) {
        engine::Log::Error("{}: no HotSpotMarkers on this object; the exercise shows no markers", DebugName());
        return;
    }
    hotSpotCreater->OnMarkerClicked.Subscribe(this, &NS3B_TabQuestion::OnClick_Ans);
    HideAll();
    if (texturePanel) texturePanel->SetActive(false);
}

void NS3B_TabQuestion::OnDestroy() {
    // Without this the markers would keep a subscription to a destroyed component.
    if (hotSpotCreater) hotSpotCreater->OnMarkerClicked.Unsubscribe(this, &NS3B_TabQuestion::OnClick_Ans);
}

bool NS3B_TabQuestion::Markers(const Entry& entry, std::array<int, 4>& out, std::string& why) const {
    int markers = hotSpotCreater ? hotSpotCreater->count() : 0;
    for (std::size_t i = 0; i < 4; ++i) {
        float v = entry[i];
        // Tested before the cast, because converting NaN or an out-of-range float to int is
        // undefined. With ten markers 9 passes, while 9.5, 10 and the scene builder's -1
        // placeholder are refused.
        if (!std::isfinite(v) || v != std::floor(v) || v < 0 || v >= static_cast<float>(markers)) {
            why = "component " + std::to_string(i) + " (" + std::to_string(v) + ") is not a marker index 0 to " +
                  std::to_string(markers - 1);
            return false;
        }
        out[i] = static_cast<int>(v);
    }
    if (out[3] != out[0] && out[3] != out[1] && out[3] != out[2]) {
        why = "the right marker is not one of the three offered";
        return false;
    }
    return true;
}

void NS3B_TabQuestion::SetQuestion(int quesNum) {
    // Has to come first: the checks below need the finding texts and the marker component that it
    // fetches.
    Bind();
    HideAll();
    gate_.Reset();
    if (texturePanel) texturePanel->SetActive(false);
    // Cleared before the checks, so a refused question leaves none open and later taps are
    // ignored.
    current_ = {-1, -1, -1, -1};
    curQuesNum = -1;
    chance = 0;
    std::string why;
    std::array<int, 4> markers{};
    // For quesNum 0 this wraps to a huge index; the quesNum < 1 test catches that before the index
    // is used.
    auto at = static_cast<std::size_t>(quesNum - 1);
    // The bounds are tested first because question[at] may be read only when at is in range. An
    // empty why afterwards means the question is accepted.
    if (quesNum < 1 || at >= question.size() || at >= textureList.size() || at >= textureDesList.size())
        why = "there is no question " + std::to_string(quesNum) + " (" + std::to_string(question.size()) + " questions, " +
              std::to_string(textureList.size()) + " pictures, " + std::to_string(textureDesList.size()) + " texts)";
    else if (!hotSpotCreater)
        why = "there are no hotspot markers";
    else
        Markers(question[at], markers, why);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // Offered whether it can be shown or not, so the total is the same on every path.
    if (flow) flow->AddTotalScore(10);
    if (!why.empty()) {
        // Refused: counts as offered and missed, and the story goes on.
        engine::Log::Error("{}: SetQuestion({}) refused: {}; no markers shown", DebugName(), quesNum, why);
        if (flow) flow->ActionDoneCallback();
        return;
    }
    curQuesNum = quesNum - 1;
    current_ = markers;
    chance = 2;
    for (int i = 0; i < 3; ++i) ShowMarker(current_[static_cast<std::size_t>(i)], true);
}

void NS3B_TabQuestion::OnClick_Ans(int index) {
    // No question set, or the finding (or the try-again line) is showing: not a try.
    if (curQuesNum < 0 || !gate_.Open()) return;
    // A marker that is not on offer costs no chance.
    if (index != current_[0] && index != current_[1] && index != current_[2]) return;
    ShowMarker(index, false);
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    // Each tap is a try of this check ("foot1" to "foot5"): the debrief scores it by the try
    // rule, which gives what the chances give here (10, 5, then 0).
    if (flow)
        flow->attemptLog().ExerciseTry(engine().clock().time(), "foot" + std::to_string(curQuesNum + 1), 3 - chance,
                                       index == current_[3]);
    if (index != current_[3]) {
        // Lowered only after the try is logged, so 3 - chance numbers the tries 1, 2 and 3.
        chance -= 1;
        if (flow) flow->attemptLog().Dialog(engine().clock().time(), "Nurse", wrongLine);
        // The hold is taken only when there is a dialog to receive its callback; with no dialog
        // the gate stays open and the next tap counts.
        if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
            dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false, wrongLine, gate_.Hold(this), {});
        return;
    }
    gate_.Final();
    // Chance is 2 on the first try, giving 10, then 1 for 5. After two wrong taps only the right
    // marker is left, and it gives 0.
    if (flow) flow->AddCurrentScore(std::max(chance, 0) * 5);
    auto at = static_cast<std::size_t>(curQuesNum);
    if (texture) texture->SetSpriteName(textureList[at]);
    if (textureDes) textureDes->SetText(textureDesList[at]);
    if (texturePanel) texturePanel->SetActive(true);
}

void NS3B_TabQuestion::OnClick_Continue() {
    // Accepted only while a finding is showing, so a repeated click cannot report the same
    // question done twice.
    if (curQuesNum < 0 || !texturePanel || !texturePanel->activeSelf()) return;
    HideAll();
    curQuesNum = -1;
    current_ = {-1, -1, -1, -1};
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
    texturePanel->SetActive(false);
    gameObject().SetActive(false);
}

void NS3B_TabQuestion::ShowMarker(int index, bool shown) {
    // An index outside the marker list is ignored, and a list entry may itself be empty.
    if (!hotSpotCreater || index < 0 || index >= hotSpotCreater->count()) return;
    if (auto& b = hotSpotCreater->markers()[static_cast<std::size_t>(index)]) b->gameObject().SetActive(shown);
}

void NS3B_TabQuestion::HideAll() {
    if (!hotSpotCreater) return;
    for (int i = 0; i < hotSpotCreater->count(); ++i) ShowMarker(i, false);
}

void NS3B_TabQuestion::RegisterOperations(engine::OperationRegistry& registry) {
    using T = NS3B_TabQuestion;
    // The 10 offered here has to agree with AddTotalScore(10) in SetQuestion, and the range 1 to
    // kQuestions with its bounds check.
    registry.Type<T>("NS3B_TabQuestion")
        .Op("SetQuestion", &T::SetQuestion).Offers(10).Range(0, 1, kQuestions)
        .Op("OnClick_Ans", &T::OnClick_Ans)
        .Op("OnClick_Continue", &T::OnClick_Continue);
}

}  // namespace ward
