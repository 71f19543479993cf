#include "game/ui/DialogControl.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Utf8.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

using Portrait = Enums::DialogPortrait;
using Preset = Enums::PresetDialogType;

namespace {

void SetShown(const engine::Handle<engine::Sprite>& s, bool on) {
    if (s) s->gameObject().SetActive(on);
}

void SetDialogState(int state) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SetDialogState(state);
}

}  // namespace

void DialogControl::Awake() { gameObject().SetActive(false); }

void DialogControl::SetupDialog(Portrait p, bool showBack, bool useNext, std::string text, engine::Callback next,
                                engine::Callback back) {
    portrait = p;
    showBackButton = showBack;
    useNextButton = useNext;
    displayText = std::move(text);
    nextEvent = std::move(next);
    backEvent = std::move(back);
    isSetup = true;
}

void DialogControl::SetupDialog(Preset type, engine::Callback next) {
    showBackButton = false;
    useNextButton = false;
    nextEvent = std::move(next);
    backEvent.Reset();
    if (const char* text = PresetText(type)) {
        portrait = Portrait::Nurse;
        displayText = text;
    }
    isSetup = true;
}

const char* DialogControl::PresetText(Preset type) {
    switch (type) {
        case Preset::CorrectAnswer: return "Excellent answer!";
        case Preset::WrongAnswer: return "Sorry, it is incorrect.";
        case Preset::PleaseTryAgain: return "Sorry, it is incorrect. Please try again.";
    }
    return nullptr;
}

std::string DialogControl::PortraitSpriteName(Portrait p, Enums::Scene scene) {
    using S = Enums::Scene;
    switch (p) {
        case Portrait::Player: return "portrait_player";
        case Portrait::Nurse: return "portrait_nurse";
        case Portrait::Doctor: return "portrait_doctor";
        case Portrait::Patient1:
            switch (scene) {
                case S::NS1A: return "portrait_patient_asthma";
                case S::NS1B: return "portrait_patient_sle";
                case S::NS2A: return "portrait_patient_pud";
                case S::NS2B: return "portrait_patient_appendicitis";
                case S::NS3A: return "portrait_patient_dm2";
                case S::NS3B: return "portrait_patient_fracture";
                case S::NS5A: return "portrait_patient_kiv";
                case S::NS5B: return "portrait_patient_cardiogenic";
                default: return {};
            }
        case Portrait::Patient2: return scene == S::NS3A ? "portrait_patient_fracture" : std::string();
    }
    return {};
}

void DialogControl::PlayDialog() {
    if (!isSetup) {
        engine::Log::Error("{}: set the dialog up first (SetupDialog) before playing it", DebugName());
        return;
    }
    gameObject().SetActive(true);
    // Two routines typing into one label would garble the line: the new line replaces the old.
    if (typing_) StopRoutine(typing_);
    typing_ = StartRoutine(Typing());
}

void DialogControl::SetupAndPlayDialog(Portrait p, bool showBack, bool useNext, std::string text, engine::Callback next,
                                       engine::Callback back) {
    SetupDialog(p, showBack, useNext, std::move(text), std::move(next), std::move(back));
    PlayDialog();
}

void DialogControl::SetupAndPlayDialog(Preset type, engine::Callback next) {
    SetupDialog(type, std::move(next));
    PlayDialog();
}

engine::Routine DialogControl::Typing() {
    isSetup = false;
    SetShown(backButtonSprite, false);
    SetShown(nextButtonSprite, false);
    SetShown(nextIconSprite, useNextButton);
    SetShown(tickIconSprite, !useNextButton);
    SetDialogState(static_cast<int>(portrait));
    if (textLabel) textLabel->leftAnchor.absolute = kTextLeft;
    if (portraitSprite) {
        portraitSprite->gameObject().SetActive(true);
        std::string sprite = PortraitSpriteName(portrait, ManagerCenter::levelManager().currentScene());
        if (!sprite.empty()) portraitSprite->SetSpriteName(sprite);
    }
    std::string text = displayText;
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    for (std::size_t i = 0; i < text.size();) {
        i += engine::utf8::CharLength(text, i);
        if (textLabel) textLabel->SetText(text.substr(0, i));
        co_await engine::WaitSeconds{kTypingStep};
    }
    if (text.empty() && textLabel) textLabel->SetText({});
    SetShown(backButtonSprite, showBackButton);
    SetShown(nextButtonSprite, true);
    typing_ = 0;
}

void DialogControl::Dismiss(const engine::Callback& action) {
    gameObject().SetActive(false);
    SetDialogState(-1);
    // A copy: the action may set up the next line, replacing the stored one.
    engine::Callback run = action;
    run();
}

void DialogControl::OnClick_NextButton() { Dismiss(nextEvent); }
void DialogControl::OnClick_BackButton() { Dismiss(backEvent); }

}  // namespace ward
