/*
 * Shows a banner message by restarting its two fades; the end of the text's fade sends ActionDone
 * to the flow and hides the banner.
 */
#include "game/ui/TopMsgControl.h"

#include "engine/tween/TweenAlpha.h"
#include "engine/widgets/Label.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void TopMsgControl::SetTopMsg(const std::string& msg) {
    // The template leaves the banner inactive, and so does the end of each message.
    gameObject().SetActive(true);
    if (OnceMsgLabel) OnceMsgLabel->SetText(msg);
    for (auto* fade : {labelTweenAlpha.Get(), backTweenAlpha.Get()}) {
        if (!fade) continue;
        fade->PlayForward();  // forward first, so the rewind goes to the start
        fade->ResetToBeginning();
        fade->PlayForward();
    }
}

void TopMsgControl::OnFinished_TweenAlpha() {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(Enums::FlowEvent::ActionDone);
    gameObject().SetActive(false);
}

}  // namespace ward
