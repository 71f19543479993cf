/*
 * Switches between two labels on one panel and lets the button act only while shown_ is set.
 */
#include "game/quiz/LearningPointControl.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void LearningPointControl::ShowCorrect() { Show(true); }
void LearningPointControl::ShowWrong() { Show(false); }

void LearningPointControl::Show(bool right) {
    if (!correctLabel || !wrongLabel) engine::Log::Error("{}: a learning-point label is missing", DebugName());
    if (correctLabel) correctLabel->gameObject().SetActive(right);
    if (wrongLabel) wrongLabel->gameObject().SetActive(!right);
    gameObject().SetActive(true);
    shown_ = true;
}

void LearningPointControl::OnClick_Next() {
    if (!shown_) return;
    // Cleared before the flow manager is called: if that call showed the panel again, clearing it
    // afterwards would make the new showing's button dead.
    shown_ = false;
    gameObject().SetActive(false);
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
}

}  // namespace ward
