/*
 * Plays a line of conversation in a box. SetupDialog stores the speaker, text and actions;
 * PlayDialog then shows the box and starts the Typing routine, which prepares the widgets, splits
 * the text into pages and types the current one. A page ends in FinishPage, reached when the
 * routine runs out of characters or when a click stops it. The next button then starts the routine
 * again for the following page, or dismisses the box and runs the stored action. The routine and
 * the click handlers share typing_, page_ and pageDone_, so a non-zero typing_ must mean that a
 * page is still being typed.
 */
#include "game/ui/DialogControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UISystem.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/Utf8.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace ward {

using Portrait = Enums::DialogPortrait;
using Preset = Enums::PresetDialogType;

namespace {

// An unset handle is skipped, so a template may leave out any of these sprites.
void SetShown(const engine::Handle<engine::Sprite>& s, bool on) {
    if (s) s->gameObject().SetActive(on);
}

void SetDialogState(int state) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SetDialogState(state);
}

}  // namespace

void DialogControl::Awake() { gameObject().SetActive(false); }

void DialogControl::OnDisable() { typing_ = 0; }  // hiding ends the routine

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

// A preset reply ends on the tick and offers no way back; the back action of an earlier line is
// dropped with it.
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

const char* DialogControl::SpeakerName(Portrait p) {
    switch (p) {
        case Portrait::Player: return "You";
        case Portrait::Nurse: return "Nurse";
        case Portrait::Doctor: return "Doctor";
        case Portrait::Patient1:
        case Portrait::Patient2: return "Patient";
    }
    return "";
}

// The patient depends on the scene: in NS3A Patient1 is the dm2 picture and Patient2 the fracture
// one, which in NS3B belongs to Patient1. On an empty result BeginLine leaves the picture as it
// was.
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

// Each play needs its own setup, because BeginLine clears isSetup as soon as the line starts.
void DialogControl::PlayDialog() {
    if (!isSetup) {
        engine::Log::Error("{}: set the dialog up first (SetupDialog) before playing it", DebugName());
        return;
    }
    // Shown before typing starts, since Paginate measures the label in the laid-out box.
    gameObject().SetActive(true);
    // Two routines typing into one label would garble the line: the new line replaces the old.
    if (typing_) StopRoutine(typing_);
    StartTyping(true);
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

void DialogControl::BeginLine() {
    isSetup = false;
    SetShown(backButtonSprite, false);
    SetShown(nextButtonSprite, false);
    SetDialogState(static_cast<int>(portrait));
    if (textLabel) textLabel->leftAnchor.absolute = kTextLeft;
    if (portraitSprite) {
        portraitSprite->gameObject().SetActive(true);
        std::string sprite = PortraitSpriteName(portrait, ManagerCenter::levelManager().currentScene());
        if (!sprite.empty()) portraitSprite->SetSpriteName(sprite);
    }
    if (nameLabel) nameLabel->SetText(SpeakerName(portrait));
    std::string text = displayText;
    // Turns a typed backslash and "n" into a real line break. In a four-character text of A,
    // backslash, n, B the match is at 1, the text shrinks to three characters and the search goes
    // on at 2.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    Paginate(text);
}

void DialogControl::Paginate(const std::string& text) {
    // One page holding the whole text is the default, so the early returns below still leave
    // Typing a page to index.
    pages_.assign(1, text);
    page_ = 0;
    if (!textLabel || text.empty()) return;
    // The name takes one line of its font (larger on a small screen) and the text starts below.
    if (nameLabel && nameLabel->topAnchor.IsSet() && nameLabel->bottomAnchor.IsSet() && textLabel->topAnchor.IsSet()) {
        nameLabel->bottomAnchor.absolute = nameLabel->topAnchor.absolute - nameLabel->LinesHeight(1) - 1;
        textLabel->topAnchor.absolute = nameLabel->bottomAnchor.absolute - kNameGap;
    }
    // The box grows from its top edge, anchored to the screen; a new line starts from the
    // template's height again.
    engine::GameObject* boxObject = textLabel->gameObject().parent();
    auto* box = boxObject ? boxObject->GetComponent<engine::Widget>() : nullptr;
    if (box && box->topAnchor.IsSet()) {
        // A negative boxTop_ means not recorded yet. The template's value is taken once, before
        // the box has grown, and later lines start from it.
        if (boxTop_ < 0) boxTop_ = box->topAnchor.absolute;
        box->topAnchor.absolute = boxTop_;
    }
    // The box may have been hidden until now: its anchors give the label its size.
    engine().Service<engine::UISystem>().Layout();
    std::vector<std::string> lines = textLabel->WrapText(text);
    auto fit = static_cast<std::size_t>(textLabel->LinesThatFit());
    if (lines.size() > fit && box && box->topAnchor.IsSet()) {
        // With 9 lines and room for 3, 6 are left over but only 4 are granted. The box rises by
        // the height of 7 lines less that of 3, plus 1.
        auto extra = static_cast<int>(std::min(lines.size() - fit, static_cast<std::size_t>(kMaxExtraLines)));
        box->topAnchor.absolute = boxTop_ + textLabel->LinesHeight(static_cast<int>(fit) + extra) - textLabel->LinesHeight(static_cast<int>(fit)) + 1;
        engine().Service<engine::UISystem>().Layout();
        // Measured again because the label has a new size after the layout; the page split must
        // use the room there is now.
        fit = static_cast<std::size_t>(textLabel->LinesThatFit());
    }
    if (lines.size() <= fit) return;
    pages_.clear();
    for (std::size_t i = 0; i < lines.size(); i += fit) {
        std::string page;
        for (std::size_t k = i; k < std::min(lines.size(), i + fit); ++k) page += (k > i ? "\n" : "") + lines[k];
        pages_.push_back(std::move(page));
    }
}

// Types the page at page_. Only a new line goes through BeginLine; a page turn keeps the portrait,
// the box size and the pages.
engine::Routine DialogControl::Typing(bool newLine) {
    if (newLine) BeginLine();
    bool last = page_ + 1 >= static_cast<int>(pages_.size());
    SetShown(backButtonSprite, false);
    SetShown(nextButtonSprite, false);
    // Earlier pages always go on with the arrow; the tick is for the end of the line.
    SetShown(nextIconSprite, useNextButton || !last);
    SetShown(tickIconSprite, !useNextButton && last);
    // This reference is held across the waits, so pages_ must not change while a page types.
    // Paginate runs only at the start of a new line, after PlayDialog has stopped the old routine.
    const std::string& text = pages_[static_cast<std::size_t>(page_)];
    for (std::size_t i = 0; i < text.size();) {
        // Steps by whole UTF-8 characters, so the shown prefix never ends inside a multi-byte one.
        i += engine::utf8::CharLength(text, i);
        if (textLabel) textLabel->SetText(text.substr(0, i));
        // The wait also follows the last character: a page of 5 characters takes about 0.1 s
        // before its buttons appear.
        co_await engine::WaitSeconds{kTypingStep};
    }
    if (text.empty() && textLabel) textLabel->SetText({});
    typing_ = 0;
    FinishPage();
}

void DialogControl::StartTyping(bool newLine) {
    typing_ = 0;
    // Cleared before the routine starts, because FinishPage may set it before StartRoutine
    // returns. Storing the id of a finished routine would leave isTyping true and make the next
    // button do nothing.
    pageDone_ = false;
    // An empty page finishes inside StartRoutine: then nothing is left typing.
    engine::RoutineId id = StartRoutine(Typing(newLine));
    typing_ = pageDone_ ? 0 : id;
}

void DialogControl::FinishPage() {
    pageDone_ = true;
    // Needed when a click cut the typing short: the label then holds only the part typed so far.
    if (textLabel && !pages_.empty()) textLabel->SetText(pages_[static_cast<std::size_t>(page_)]);
    SetShown(backButtonSprite, showBackButton);
    SetShown(nextButtonSprite, true);
}

void DialogControl::OnClick_Box() {
    if (typing_) {
        StopRoutine(typing_);
        typing_ = 0;
        FinishPage();
        return;
    }
    if (nextButtonSprite && nextButtonSprite->gameObject().activeSelf()) OnClick_NextButton();
}

// The action runs last. Were the box hidden or the state set to -1 afterwards, a line played by
// the action would vanish or lose its speaker state.
void DialogControl::Dismiss(const engine::Callback& action) {
    gameObject().SetActive(false);
    SetDialogState(-1);
    // A copy: the action may set up the next line, replacing the stored one.
    engine::Callback run = action;
    run();
}

void DialogControl::OnClick_NextButton() {
    if (typing_) return;  // not shown while typing; a scripted call must not skip a page
    // With two pages, page_ 0 turns to 1 and types it; the next click finds no page left and
    // dismisses the box.
    if (page_ + 1 < static_cast<int>(pages_.size())) {
        ++page_;
        StartTyping(false);
        return;
    }
    Dismiss(nextEvent);
}
// Leaves from whichever page is showing; pages not yet shown are skipped.
void DialogControl::OnClick_BackButton() { Dismiss(backEvent); }

}  // namespace ward
