/*
 * Places extra content inside the case-note panel and shows it with one tab. SetCaseNoteReference
 * has to run first: it stores the panel and moves this object under it. From then on Update
 * compares the panel's current tab with tabNumber and switches the child to match.
 */
#include "game/scenarios/ns5a/NS5A_CustomDiagnoseTab.h"

#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ManagerCenter.h"
#include "game/ui/CaseNoteControl.h"
#include "game/ui/ControllerManager.h"

namespace ward {

void NS5A_CustomDiagnoseTab::Start() {
    // Hidden at the start, since Update leaves the child alone until a panel is attached.
    if (child) child->SetActive(false);
}

void NS5A_CustomDiagnoseTab::SetCaseNoteReference() {
    CaseNoteControl* note = ManagerCenter::controllerManager().caseNoteController();
    if (!note) {
        engine::Log::Error("{}: there is no case-note panel to attach to", DebugName());
        return;
    }
    caseNoteControl = note;
    gameObject().SetParent(&note->gameObject());
    // The local position and scale are set after the new parent, so they are relative to the
    // panel.
    gameObject().transform().SetLocalPosition({0, 0, 0});
    gameObject().transform().SetLocalScale({1, 1, 1});
}

void NS5A_CustomDiagnoseTab::Update() {
    if (!caseNoteControl || !child) return;
    bool shown = caseNoteControl->GetCurrentTab() == tabNumber;
    // SetActive is called just when the state differs, not on every update.
    if (child->activeSelf() != shown) child->SetActive(shown);
}

void NS5A_CustomDiagnoseTab::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<NS5A_CustomDiagnoseTab>("NS5A_CustomDiagnoseTab")
        .Op("SetCaseNoteReference", &NS5A_CustomDiagnoseTab::SetCaseNoteReference);
}

}  // namespace ward
