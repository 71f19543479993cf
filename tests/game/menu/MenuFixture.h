#pragma once
// The menu scene loaded as the app starts it, with the persistent managers and a recording
// stand-in for the room-server client (the room server itself is not part of these tests).
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/menu/MenuHooks.h"
#include "game/menu/Menu_PanelControl.h"
#include "game/menu/Menu_SelectGame.h"
#include "game/menu/Menu_UpdateCheck.h"
#include "game/multiplayer/NetworkManager.h"

namespace wardtest {

// Records what scenario selection asks of the room-server client; the test plays its answers.
struct RecordingNetwork : ward::NetworkManager {
    int initializes = 0, connects = 0, disconnects = 0;
    void Initialize() override { ++initializes; }
    void ConnectToServer() override { ++connects; }
    void DisconnectFromServer() override { ++disconnects; }
    void ProcessEvent() override {}
    void KeepClientOnline() override {}
};

class MenuTest : public GameTest {
protected:
    static constexpr const char* kLogin = "UIRoot/Panel_Login";
    static constexpr const char* kEnterName = "UIRoot/Panel_EnterName";
    static constexpr const char* kSelect = "UIRoot/Panel_SelectGame";
    static constexpr const char* kUpdate = "UIRoot/Panel_Update";
    static constexpr const char* kLoading = "UIRoot/Loading";
    static constexpr const char* kPopUp = "UIRoot/Panel_PopMsg";
    static constexpr const char* kPopUpText = "UIRoot/Panel_PopMsg/Window/MsgLabel";
    static constexpr const char* kPopUpCaption = "UIRoot/Panel_PopMsg/Window/OKButton/Label";
    static constexpr const char* kConfirm = "UIRoot/Panel_Confirmation";
    static constexpr const char* kConfirmText = "UIRoot/Panel_Confirmation/Window/MsgLabel";

    RecordingNetwork* net = nullptr;
    ward::Menu_PanelControl* control = nullptr;
    ward::Menu_UpdateCheck* check = nullptr;
    std::vector<ward::Enums::Scene> lobbyScenes;
    ward::MenuHooks lobbyHooks;  // the real lobby's, for tests against a room server

    void SetUp() override {
        GameTest::SetUp();
        auto fake = std::make_unique<RecordingNetwork>();
        net = fake.get();
        ward::ManagerCenter::Install(std::move(fake));
        // The lobby is the two-player layer's: a stand-in page here, and a recording hand-over.
        auto& hooks = engine.Service<ward::MenuHooks>();
        lobbyHooks = hooks;
        hooks.lobbyTemplate.clear();
        hooks.handSceneToLobby = [this](engine::GameObject&, ward::Enums::Scene s) { lobbyScenes.push_back(s); };
        // Nothing listens here unless a test starts a server.
        engine.Service<engine::Platform>().mutableSettings().coursewareUrl = "https://127.0.0.1:1/";
        engine.Service<engine::Platform>().mutableSettings().requestTimeoutSeconds = 5;
    }

    // The menu as the app starts it. `versionCheck` false stops the check before it asks, for
    // tests that choose the panels themselves.
    void StartMenu(bool versionCheck = true) {
        engine.scenes().LoadScene("Menu");
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        engine::GameObject* menu = engine.scenes().Find("UIRoot/MenuControl");
        ASSERT_NE(menu, nullptr);
        control = menu->GetComponent<ward::Menu_PanelControl>();
        check = menu->GetComponent<ward::Menu_UpdateCheck>();
        ASSERT_TRUE(control && check);
        if (!versionCheck) check->StopRoutine(check->cor);
    }
    ward::Menu_SelectGame* SelectGame() {
        return engine.scenes().Find(kSelect) ? driver.FindPath(kSelect)->GetComponent<ward::Menu_SelectGame>() : nullptr;
    }
    void Type(const std::string& input, const std::string& text) {
        auto r = driver.Type(input, false, text);
        ASSERT_TRUE(r.ok) << r.error;
    }
    void Wait(const std::string& target, bool visible = true, int frames = 600) {
        auto r = driver.WaitVisible(target, false, frames, visible);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // The panels that show, of the six the switcher owns.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> out;
        for (const char* p : {kLogin, kEnterName, kSelect, "UIRoot/Panel_Multiplayer", "UIRoot/Panel_ScoreLog", "UIRoot/Panel_HighScores"})
            if (Shown(p)) out.push_back(std::string(p).substr(7));
        return out;
    }
    engine::Preferences& Prefs() { return prefs(); }
    bool GlobalBool(const char* name) {
        auto v = engine.Service<engine::GlobalVariables>().Find(name);
        return v && v->value().AsBool();
    }
    std::string GlobalText(const char* name) {
        auto v = engine.Service<engine::GlobalVariables>().Find(name);
        return v ? v->value().AsString() : "<none>";
    }
};

}  // namespace wardtest
