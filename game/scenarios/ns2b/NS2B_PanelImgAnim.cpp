/*
 * Lets a graph fill the picture sequence with a heading and frames, and reports the step as done
 * when Continue is pressed. The frame cycling and the button delay run in the base class.
 */
#include "game/scenarios/ns2b/NS2B_PanelImgAnim.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

void NS2B_PanelImgAnim::ImgSetup(const std::string& heading, const std::vector<std::string>& names) {
    Setup(lblHeading.Get(), heading, names);
}

void NS2B_PanelImgAnim::OnBtnContinue() {
    // With no flow manager nothing is reported, but the panel still hides.
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->ActionDoneCallback();
    gameObject().SetActive(false);
}

void NS2B_PanelImgAnim::RegisterOperations(engine::OperationRegistry& registry) {
    using P = NS2B_PanelImgAnim;
    registry.Type<P>("NS2B_PanelImgAnim").Op("ImgSetup", &P::ImgSetup).Op("OnBtnContinue", &P::OnBtnContinue);
}

}  // namespace ward
