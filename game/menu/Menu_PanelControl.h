#pragma once
// The menu's panel switcher: exactly one of its six panels shows at a time. After the version
// check it picks the panel a student sees: the sign-in, or the name entry on a device that has
// signed in, or the scenario selection once a name was entered since the app started.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/Enums.h"

namespace ward {

class Menu_PanelControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> loginPanel;
    engine::Handle<engine::GameObject> selectGamePanel;
    engine::Handle<engine::GameObject> multiplayerPanel;
    engine::Handle<engine::GameObject> scoreLogPanel;
    engine::Handle<engine::GameObject> highScorePanel;
    engine::Handle<engine::GameObject> enterNamePanel;
    engine::Handle<engine::GameObject> versionGO;

    void ShowUnlockPanel();
    void ShowLogin();
    void ShowSelectGame();
    void ShowMultiplayer(Enums::Scene selectedScene);
    void ShowScoreLog();
    void ShowHighScores();

    // Called by the version check when it lets the student go on.
    void ShowTheAppropriatePanel();

protected:
    void Start() override;

private:
    void Show(const engine::Handle<engine::GameObject>& panel, const char* which);
};

}  // namespace ward
