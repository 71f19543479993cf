#pragma once
// The appendicitis scene's script: the two-model patient's ward (camera targets, postures on
// his two models, own clothes and theatre gown, the bed flat or raised, talk animations, a done
// button), his drowsy and plain lying postures, and the three phases of appendicitis loaded
// into the description panel.
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/scenarios/kit/TwoModelSceneHandler.h"

namespace ward {

class NS2B_PanelImgAnim;
class NS2B_PanelImgDesc;

class NS2B_SceneHandler : public TwoModelSceneHandler {
public:
    engine::Handle<NS2B_PanelImgAnim> panelImgAnim;
    engine::Handle<NS2B_PanelImgDesc> panelImgDesc;

    void PatientAnimSetSitDrowsy();
    void PatientAnimSetLay();
    void ImgAnimSetObstruction();
    void ImgAnimSetDistention();
    void ImgAnimSetNecrosis();

    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    void Phase(const char* heading, std::vector<std::string> frames, const char* text);
};

}  // namespace ward
