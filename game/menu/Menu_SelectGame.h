#pragma once
// The scenario selection: eight scenario buttons, one selected at a time, and Next. Scenarios
// 1A to 3B load at once (a frame after the loading indicator shows); 5A and 5B first connect
// to the room server and open the lobby once the login succeeds. The room-client handlers are
// subscribed once per attempt and dropped on failure, on hide and on destroy.
#include <array>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/Enums.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class Menu_PanelControl;

class Menu_SelectGame : public engine::Component {
public:
    static constexpr int kGameCount = 8;
    // The scene of each button, by index: the A scenarios on the first row, the B on the second.
    static constexpr std::array<Enums::Scene, kGameCount> kScenes = {
        Enums::Scene::NS1A, Enums::Scene::NS2A, Enums::Scene::NS3A, Enums::Scene::NS5A,
        Enums::Scene::NS1B, Enums::Scene::NS2B, Enums::Scene::NS3B, Enums::Scene::NS5B};

    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<Menu_PanelControl> control;
    engine::Handle<engine::Sprite> nextButtonSprite;
    std::array<engine::Handle<engine::Button>, kGameCount> gameButtonSprite;
    std::array<engine::Handle<engine::Label>, kGameCount> gameTitleLabel;
    int selectedIndex = -1;
    Enums::Scene selectedScene = Enums::Scene::Menu;
    engine::Color selected{0.015686275f, 0.3019608f, 0.34509805f, 1};
    engine::Color unselect{0.047058824f, 0.6784314f, 0.7882353f, 1};

    void SelectGame(Enums::Scene game, int index);
    void OnClick_1A() { SelectGame(Enums::Scene::NS1A, 0); }
    void OnClick_2A() { SelectGame(Enums::Scene::NS2A, 1); }
    void OnClick_3A() { SelectGame(Enums::Scene::NS3A, 2); }
    void OnClick_5A() { SelectGame(Enums::Scene::NS5A, 3); }
    void OnClick_1B() { SelectGame(Enums::Scene::NS1B, 4); }
    void OnClick_2B() { SelectGame(Enums::Scene::NS2B, 5); }
    void OnClick_3B() { SelectGame(Enums::Scene::NS3B, 6); }
    void OnClick_5B() { SelectGame(Enums::Scene::NS5B, 7); }
    void OnClick_Next();
    void OnClick_Report();

    // The room-server client's login and connection outcomes.
    void OnLogin(Enums::NetworkMsg msg);
    void OnConnection(Enums::NetworkMsg msg);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine LoadAfterAFrame(Enums::Scene scene);
    void Unsubscribe();
    void ShowLoading(bool shown);

    bool subscribed_ = false;
};

}  // namespace ward
