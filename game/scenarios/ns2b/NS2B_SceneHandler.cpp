/*
 * Turns the story's operations into patient postures and pages of the description panel. The
 * posture operations hand an animation and a flag to Posture; the phase operations hand a heading,
 * picture names and a text to Phase, which joins heading and text into one string and passes it
 * with the pictures to panelImgDesc. RegisterOperations ties the methods to the names they are
 * called by.
 */
#include "game/scenarios/ns2b/NS2B_SceneHandler.h"

#include <string>
#include <vector>

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"

namespace ward {

void NS2B_SceneHandler::PatientAnimSetSitDrowsy() { Posture(ANIM_SIT_DROWSY, false); }
void NS2B_SceneHandler::PatientAnimSetLay() { Posture(ANIM_LAY, true); }

// A heading line, an empty line, then the paragraphs separated by empty lines. The phase texts
// are kept as written, their spelling corrected.
void NS2B_SceneHandler::Phase(const char* heading, std::vector<std::string> frames, const char* text) {
    // With no panel set the phase is logged by its heading and skipped; nothing is returned, so
    // the caller goes on as if it had been shown.
    if (!panelImgDesc) {
        engine::Log::Error("{}: no description panel for the phase \"{}\"", DebugName(), heading);
        return;
    }
    // The heading is made a std::string first, because two plain character pointers cannot be
    // joined with +.
    panelImgDesc->ImgSetup(std::string(heading) + "\n\n" + text, frames);
}

void NS2B_SceneHandler::ImgAnimSetObstruction() {
    Phase("Obstruction Phase", {"AppendixObs2"},
          "Obstruction of the proximal lumen of the appendix is apparent in the acutely inflamed appendices.\n\n"
          "The obstruction is often caused by fecalith or other obstructive material such as stones, foreign body, "
          "inflammation and tumour.");
}

// The frames start with the picture of the phase before: AppendixObs2 leads to AppendixDistention
// here, and AppendixDistention leads to AppendixNecrosis in the next phase. A renamed picture must
// be changed in both phases.
void NS2B_SceneHandler::ImgAnimSetDistention() {
    Phase("Distention Phase", {"AppendixObs2", "AppendixDistention"},
          "Following obstruction, the appendix becomes distended with fluid secreted by its mucosa. This causes the "
          "pressure within the lumen of the appendix to increase, thus impairing its blood supply. This further leads to "
          "oedema, ulceration and infection.");
}

void NS2B_SceneHandler::ImgAnimSetNecrosis() {
    Phase("Necrosis Phase", {"AppendixDistention", "AppendixNecrosis"},
          "As the purulent exudate forms, it is filled with pus and causes further distention. If treatment is not initiated "
          "within 24 to 36 hours, tissue necrosis and gangrene lead to perforation. Infected contents of the appendix spill "
          "into the abdomen resulting in bacterial peritonitis.");
}

void NS2B_SceneHandler::RegisterOperations(engine::OperationRegistry& registry) {
    using H = NS2B_SceneHandler;
    // The operation names are plain strings, so renaming a method does not rename its operation.
    RegisterAs<H>(registry, "NS2B_SceneHandler")
        .Op("PatientAnimSetSitDrowsy", &H::PatientAnimSetSitDrowsy)
        .Op("PatientAnimSetLay", &H::PatientAnimSetLay)
        .Op("ImgAnimSetObstruction", &H::ImgAnimSetObstruction)
        .Op("ImgAnimSetDistention", &H::ImgAnimSetDistention)
        .Op("ImgAnimSetNecrosis", &H::ImgAnimSetNecrosis);
}

}  // namespace ward
