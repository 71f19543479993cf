#pragma once
// What the managers and the flow ask of the panels: the panel registry, the heads-up display,
// the case notes, the dialog box, the quiz dispatch, the summary and the message panels.
// The panels implement it; until a scene has panels, the null port logs each request.
#include <string>

#include "engine/scene/Callback.h"
#include "game/core/Enums.h"

namespace ward {

class PanelPort {
public:
    virtual ~PanelPort() = default;

    // Panel registry: forget every cached panel (the scene that owns them is going).
    virtual void ClearAllController() = 0;

    // Heads-up display.
    virtual void EnsureBaseUI() = 0;  // creates it if needed, shows nothing
    virtual void ShowBaseUI() = 0;
    virtual void HideBaseUI() = 0;
    virtual void UpdateScoreLabel(int score) = 0;
    virtual void StartBlinkCaseNote() = 0;
    virtual void StopBlinkCaseNote() = 0;
    virtual void ShowNotification(engine::Callback pressed) = 0;
    virtual void CloseNotification() = 0;

    // Case notes: fill from the case-note document; open on the current tab or on tab 1..5.
    virtual void SetupCaseNote(int noteId) = 0;
    virtual void OpenCaseNote(engine::Callback closed) = 0;
    virtual void OpenCaseNoteToTab(int tabNumber, engine::Callback closed) = 0;

    // Dialog lines and the preset replies.
    virtual void ShowDialog(Enums::DialogPortrait portrait, bool showBack, bool useNext, const std::string& text) = 0;
    virtual void ShowPresetDialog(Enums::PresetDialogType type, engine::Callback next) = 0;

    // Quizzes from the quiz document.
    virtual void ShowQuiz(int id, bool withFullFlow) = 0;
    virtual void CloseQuiz() = 0;

    virtual void ShowSummary() = 0;
    virtual void ShowConfirmation(const std::string& msg, engine::Callback ok, engine::Callback cancel) = 0;
};

// Logs each request and does nothing: the port in force before the panels exist.
class NullPanelPort : public PanelPort {
public:
    void ClearAllController() override {}
    void EnsureBaseUI() override {}
    void ShowBaseUI() override { Note("ShowBaseUI"); }
    void HideBaseUI() override { Note("HideBaseUI"); }
    void UpdateScoreLabel(int) override { Note("UpdateScoreLabel"); }
    void StartBlinkCaseNote() override { Note("StartBlinkCaseNote"); }
    void StopBlinkCaseNote() override { Note("StopBlinkCaseNote"); }
    void ShowNotification(engine::Callback) override { Note("ShowNotification"); }
    void CloseNotification() override { Note("CloseNotification"); }
    void SetupCaseNote(int) override { Note("SetupCaseNote"); }
    void OpenCaseNote(engine::Callback) override { Note("OpenCaseNote"); }
    void OpenCaseNoteToTab(int, engine::Callback) override { Note("OpenCaseNoteToTab"); }
    void ShowDialog(Enums::DialogPortrait, bool, bool, const std::string&) override { Note("ShowDialog"); }
    void ShowPresetDialog(Enums::PresetDialogType, engine::Callback) override { Note("ShowPresetDialog"); }
    void ShowQuiz(int, bool) override { Note("ShowQuiz"); }
    void CloseQuiz() override { Note("CloseQuiz"); }
    void ShowSummary() override { Note("ShowSummary"); }
    void ShowConfirmation(const std::string&, engine::Callback, engine::Callback) override { Note("ShowConfirmation"); }

private:
    static void Note(const char* what);
};

}  // namespace ward
