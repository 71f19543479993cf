/*
 * Shows the score and two attention markers, and forwards button clicks to the case notes, the
 * pre-brief and the flow manager. The show and close calls switch a sprite's object and also set a
 * flag, which Start reads so as not to undo a request that came before it. The click handlers look
 * up their target at each click and do nothing when there is none.
 */
#include "game/ui/BaseUIControl.h"

#include <string>

#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/PreBriefControl.h"
#include "game/ui/UIContent.h"

namespace ward {

namespace {
void SetShown(const engine::Handle<engine::Sprite>& s, bool on) {
    if (s) s->gameObject().SetActive(on);
}
}  // namespace

void BaseUIControl::Start() {
    // A request made before the first frame (the display made and driven in one frame) stands.
    if (!notificationSet_) SetShown(generalNotificationSprite, false);
    // Each marker has its own flag, so an early request for one does not stop the other from
    // getting its hidden default.
    if (!markerSet_) SetShown(caseNoteNotificationSprite, false);
}

void BaseUIControl::SetScore(int score) {
    if (scoreLabel) scoreLabel->SetText(std::to_string(score));
}

// Closing sets the flag as well as showing: either way the state has been chosen, and Start must
// leave it alone.
void BaseUIControl::ShowNotificationButton() { notificationSet_ = true; SetShown(generalNotificationSprite, true); }
void BaseUIControl::CloseNotificationButton() { notificationSet_ = true; SetShown(generalNotificationSprite, false); }
void BaseUIControl::StartBlinkCaseNote() { markerSet_ = true; SetShown(caseNoteNotificationSprite, true); }
void BaseUIControl::StopBlinkCaseNote() { markerSet_ = true; SetShown(caseNoteNotificationSprite, false); }

void BaseUIControl::OnClick_CaseNoteButton() {
    if (CaseNoteControl* notes = ManagerCenter::controllerManager().caseNoteController()) notes->OpenCaseNote(engine::Callback());
}

void BaseUIControl::OnClicnk_NotificationButton() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

void BaseUIControl::OnClick_BriefButton() {
    auto* brief = ManagerCenter::controllerManager().GetController<PreBriefControl>(kPreBriefTemplate);
    // Already open (the new game's, say): its Start must keep the storyline's action.
    if (!brief || brief->gameObject().activeSelf()) return;
    // The current scene's name selects the brief, and the empty callback leaves it no storyline
    // action to run.
    brief->Setup(std::string(ToString(ManagerCenter::levelManager().currentScene())), engine::Callback());
}

}  // namespace ward
