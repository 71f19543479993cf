/*
 * Turns the result of an exercise into a score, a nurse reply and a gate state, and supplies the
 * helpers that read and compare chosen options. NumberOf gives the number of a tapped option and
 * SameChoice compares the collected numbers with the answer. The outcome then goes to TryAgain,
 * which holds the gate for a while, or to End, which closes it for good.
 */
#include "game/scenarios/ns5b/NS5B_Verdicts.h"

#include <algorithm>
#include <charconv>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Sprite.h"
#include "engine/scene/Component.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

namespace ward {

// Without a flow manager nothing is scored or logged, but the line is still played and the gate
// still held.
void NS5B_Verdicts::TryAgain(engine::Component& exercise, VerdictGate& gate, const std::string& name) {
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (flow) {
        flow->ScoreExercise(name, false);
        flow->attemptLog().Dialog(exercise.engine().clock().time(), "Nurse", kTryAgain);
    }
    // Played here rather than as a flow line: its tick is the exercise's, not the graph's.
    if (DialogControl* dialog = ManagerCenter::controllerManager().dialogController())
        dialog->SetupAndPlayDialog(Enums::DialogPortrait::Nurse, false, false, kTryAgain, gate.Hold(&exercise), {});
}

void NS5B_Verdicts::End(VerdictGate& gate, const std::string& name, bool right, const std::string& reply, Order order) {
    // Shut before the flow manager is looked up, so the exercise is over even when there is none
    // to score it.
    gate.Final();
    ScenarioFlowManager* flow = ManagerCenter::flowManager();
    if (!flow) return;
    flow->ScoreExercise(name, right);
    // Exactly one of the two order tests holds, so ActionDone is sent once per call, either side
    // of the reply.
    if (order == Order::DoneThenReply) flow->ActionDoneCallback();
    flow->ShowDialog_Nurse_End_NoBack(reply);
    if (order == Order::ReplyThenDone) flow->ActionDoneCallback();
}

std::optional<int> NS5B_Verdicts::NumberOf(const engine::Component& who, const engine::GameObject* go) {
    if (!go) {
        engine::Log::Error("{}: no option object; the tap is ignored", who.DebugName());
        return std::nullopt;
    }
    const std::string& name = go->name();
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // All of the name must be used up: "3" gives 3, while "3a" stops at the "a" and is refused, as
    // are an empty name and a number too large for int.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size()) {
        engine::Log::Error("{}: option \"{}\" is not named by a whole number; the tap is ignored", who.DebugName(), name);
        return std::nullopt;
    }
    return n;
}

void NS5B_Verdicts::Mark(engine::Sprite* sprite, bool chosen) {
    // A green tint that leaves the picture readable.
    if (sprite) sprite->SetColor(chosen ? engine::Color{0.6f, 1, 0.6f, 1} : engine::Color::White());
}

// Only `chosen` is sorted, and as a copy, so `ans` must already be ascending: {3, 1} matches {1,
// 3} but not {3, 1}. Duplicates count, so {1, 1} does not match {1}.
bool NS5B_Verdicts::SameChoice(std::vector<int> chosen, const std::vector<int>& ans) {
    std::sort(chosen.begin(), chosen.end());
    return chosen == ans;
}

}  // namespace ward
