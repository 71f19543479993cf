/*
 * Keeps one scenario selected and opens it when Next is pressed. Single-player scenarios are
 * checked with the level manager and loaded by a routine; NS5A and NS5B instead start a
 * room-server connection whose outcome arrives later through two event handlers. The flag
 * subscribed_ marks an attempt in progress, and each way out of the attempt goes through
 * Unsubscribe.
 */
#include "game/menu/Menu_SelectGame.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/menu/MenuCommon.h"
#include "game/menu/Menu_PanelControl.h"
#include "game/multiplayer/NetworkManager.h"

namespace ward {

using Enums::NetworkMsg;
using Enums::Scene;

void Menu_SelectGame::OnEnable() {
    // Scene::Menu with index -1 stands for no selection. SelectGame ends by showing Next, so
    // hiding the button has to come after it.
    SelectGame(Scene::Menu, -1);
    menu::SetShown(nextButtonSprite ? &nextButtonSprite->gameObject() : nullptr, false);
}

// The flag must be read before Unsubscribe clears it, or the loading indicator would stay on when
// the panel is shown again.
void Menu_SelectGame::OnDisable() {
    // Hidden while asking the room server: the answer no longer concerns this panel.
    if (subscribed_) ShowLoading(false);
    Unsubscribe();
}
void Menu_SelectGame::OnDestroy() { Unsubscribe(); }

void Menu_SelectGame::ShowLoading(bool shown) { menu::SetShown(loadingPanel.Get(), shown); }

// The index picks the highlighted button: 4 gives button 4 the selected sprite and title colour
// and resets the other seven, while -1 matches none. The hover and pressed sprites are set too, so
// pointing at a button does not undo its highlight.
void Menu_SelectGame::SelectGame(Scene game, int index) {
    selectedScene = game;
    selectedIndex = index;
    for (int i = 0; i < kGameCount; ++i) {
        const char* sprite = i == index ? "panel_option_selected" : "panel_option";
        if (engine::Button* b = gameButtonSprite[static_cast<std::size_t>(i)].Get()) {
            b->SetNormalSprite(sprite);
            b->hoverSprite = sprite;
            b->pressedSprite = sprite;
        }
        if (engine::Label* l = gameTitleLabel[static_cast<std::size_t>(i)].Get()) l->SetColor(i == index ? selected : unselect);
    }
    menu::SetShown(nextButtonSprite ? &nextButtonSprite->gameObject() : nullptr, true);
}

void Menu_SelectGame::OnClick_Next() {
    if (selectedScene == Scene::Menu) {
        engine::Log::Warn("{}: Next without a scenario selected; nothing done", DebugName());
        return;
    }
    if (selectedScene != Scene::NS5A && selectedScene != Scene::NS5B) {
        // Refused here, the student stays on the menu and is told; loading it would leave them
        // in a scene that cannot go on.
        if (std::string why = ManagerCenter::levelManager().WhyCannotLoad(selectedScene); !why.empty()) {
            engine::Log::Error("{}: scenario {} could not be opened: {}", DebugName(), ToString(selectedScene), why);
            menu::PopUp(LevelManager::CannotOpenText);
            return;
        }
        ShowLoading(true);
        StartRoutine(LoadAfterAFrame(selectedScene));
        return;
    }
    NetworkManager& net = ManagerCenter::networkManager();
    // Both handlers are in place before ConnectToServer, so no outcome of this attempt goes
    // unheard.
    net.OnLoginEvent.Subscribe(this, &Menu_SelectGame::OnLogin);
    net.OnConnectionEvent.Subscribe(this, &Menu_SelectGame::OnConnection);
    subscribed_ = true;
    net.usingNetwork = true;
    net.Initialize();
    net.ConnectToServer();
    ShowLoading(true);
}

// The scene is passed by value, so a selection changed during the wait does not alter what is
// loaded.
engine::Routine Menu_SelectGame::LoadAfterAFrame(Scene scene) {
    co_await engine::NextFrame{};  // so the loading indicator is drawn first
    ManagerCenter::levelManager().LoadScene(scene);
}

void Menu_SelectGame::OnLogin(NetworkMsg msg) {
    ShowLoading(false);
    if (msg == NetworkMsg::LoginFail) {
        Unsubscribe();
        menu::PopUp("Failed to login");
    } else if (msg == NetworkMsg::LoginSuccess) {
        // Unsubscribing comes first because ShowMultiplayer hides this panel, which runs
        // OnDisable; with the flag already cleared, that call has nothing left to do.
        Unsubscribe();
        if (control) control->ShowMultiplayer(selectedScene);
        else engine::Log::Error("{}: no panel control; the lobby is not shown", DebugName());
    }
}

void Menu_SelectGame::OnConnection(NetworkMsg msg) {
    if (msg != NetworkMsg::ConnectServerFail) return;
    ShowLoading(false);
    Unsubscribe();
    NetworkManager& net = ManagerCenter::networkManager();
    menu::PopUp(net.GetErrorMsg(NetworkMsg::ConnectServerFail));
    net.Initialize();  // so Next can be pressed again
}

void Menu_SelectGame::OnClick_Report() {
    const std::string& url = engine().Service<engine::Platform>().settings().reportUrl;
    if (url.empty()) {
        engine::Log::Error("{}: no report page address is set; nothing opened", DebugName());
        return;
    }
    engine().application().OpenURL(url);
}

// Can be called repeatedly: a failed login, then hiding, then destruction removes the handlers
// once. Without an attempt it returns before touching the network manager.
void Menu_SelectGame::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    NetworkManager& net = ManagerCenter::networkManager();
    net.OnLoginEvent.Unsubscribe(this, &Menu_SelectGame::OnLogin);
    net.OnConnectionEvent.Unsubscribe(this, &Menu_SelectGame::OnConnection);
}

}  // namespace ward
