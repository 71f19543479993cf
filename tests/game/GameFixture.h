#pragma once
// A headless engine with the game's content registered, a private data directory, fresh
// managers, and a recording panel port in place of the panels.
#include <string>
#include <vector>

#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Platform.h"
#include "game/GameContent.h"
#include "game/core/ManagerCenter.h"
#include "game/core/PanelPort.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace wardtest {

// Records each request as "Op(args)" and keeps the callbacks it was given.
class RecordingPanels : public ward::PanelPort {
public:
    std::vector<std::string> calls;
    engine::Callback lastCallback, lastCancel;

    void ClearAllController() override { calls.push_back("ClearAllController()"); }
    void EnsureBaseUI() override {}
    void ShowBaseUI() override { calls.push_back("ShowBaseUI()"); }
    void HideBaseUI() override { calls.push_back("HideBaseUI()"); }
    void UpdateScoreLabel(int s) override { calls.push_back("UpdateScoreLabel(" + std::to_string(s) + ")"); }
    void StartBlinkCaseNote() override { calls.push_back("StartBlinkCaseNote()"); }
    void StopBlinkCaseNote() override { calls.push_back("StopBlinkCaseNote()"); }
    void ShowNotification(engine::Callback cb) override { Keep("ShowNotification()", cb); }
    void CloseNotification() override { calls.push_back("CloseNotification()"); }
    void SetupCaseNote(int id) override { calls.push_back("SetupCaseNote(" + std::to_string(id) + ")"); }
    void OpenCaseNote(engine::Callback cb) override { Keep(cb ? "OpenCaseNote(done)" : "OpenCaseNote()", cb); }
    void OpenCaseNoteToTab(int tab, engine::Callback cb) override {
        Keep("OpenCaseNoteToTab(" + std::to_string(tab) + ")", cb);
    }
    void ShowDialog(ward::Enums::DialogPortrait p, bool back, bool next, const std::string& text) override {
        calls.push_back("ShowDialog(" + ward::ToString(p) + "," + (back ? "back" : "noback") + "," +
                        (next ? "next" : "end") + "," + text + ")");
    }
    void ShowPresetDialog(ward::Enums::PresetDialogType t, engine::Callback cb) override {
        Keep("ShowPresetDialog(" + ward::ToString(t) + ")", cb);
    }
    void ShowQuiz(int id, bool full) override {
        calls.push_back("ShowQuiz(" + std::to_string(id) + "," + (full ? "full" : "noflow") + ")");
    }
    void CloseQuiz() override { calls.push_back("CloseQuiz()"); }
    void ShowSummary() override { calls.push_back("ShowSummary()"); }
    void ShowConfirmation(const std::string& msg, engine::Callback ok, engine::Callback cancel) override {
        Keep("ShowConfirmation(" + msg + ")", ok);
        lastCancel = cancel;
    }

private:
    void Keep(std::string call, engine::Callback cb) {
        calls.push_back(std::move(call));
        lastCallback = cb;
    }
};

class GameTest : public EngineTest {
protected:
    TempDir data;
    RecordingPanels* panels = nullptr;

    void SetUp() override {
        ward::ManagerCenter::Reset();
        engine.Service<engine::Platform>().UseDataDirectory(data.path());
        auto p = std::make_unique<RecordingPanels>();
        panels = p.get();
        ward::ManagerCenter::Install(std::move(p));
        ward::RegisterGameContent(engine);
    }
    void TearDown() override { ward::ManagerCenter::Reset(); }

    engine::Preferences& prefs() { return engine.Service<engine::Platform>().preferences(); }
    int Global(const char* name) {
        auto v = engine.Service<engine::GlobalVariables>().Find(name);
        return v ? v->value().AsInt() : -999;
    }
};

}  // namespace wardtest
