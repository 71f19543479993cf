#pragma once
// The two-player lobby of the menu: lists the open rooms of the chosen scenario (refreshed every
// 2 s), creates a room under a name the server proposes or joins a listed one, shows both
// players in the room and lets the creator start; then both devices store which player they are
// in the global `playerNum` and load the scenario. Subscribed to the room events only while shown.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/Enums.h"

namespace engine {
class GameObject;
class Grid;
class Label;
class Sprite;
}  // namespace engine

namespace ward {

class Menu_SelectRoom : public engine::Component {
public:
    Enums::Scene selectedScene = Enums::Scene::NS5A;
    engine::Handle<engine::GameObject> roomListPanel;
    engine::Handle<engine::GameObject> inRoomPanel;
    engine::Handle<engine::Sprite> background;
    engine::Handle<engine::Label> roomNameLabel;
    engine::Handle<engine::Grid> grid;
    engine::Handle<engine::Label> sceneName;
    engine::Handle<engine::Label> gameName;
    engine::Handle<engine::GameObject> createGameBtn;
    engine::Handle<engine::GameObject> createGameBtn2;
    engine::Handle<engine::GameObject> requestRoomNameBtn;
    engine::Handle<engine::GameObject> thisIsYourRoomNameLabel;
    engine::Handle<engine::GameObject> requestRoomNameLabel;
    std::string roomListItem = "Prefabs/Lobby_RoomRow";        // panel template
    engine::Handle<engine::GameObject> loadingScreen;
    engine::Handle<engine::Label> inRoomScene;
    engine::Handle<engine::Label> inRoomGame;
    engine::Handle<engine::Label> inRoomName;
    engine::Handle<engine::GameObject> player1;
    engine::Handle<engine::GameObject> player2;
    engine::Handle<engine::GameObject> startButton;
    std::string scrollViewPref = "Prefabs/Lobby_RoomScrollView";  // panel template
    engine::Handle<engine::GameObject> roomListBackgroud;
    // Guidance: shown while the list has no room, and what to do next inside a room.
    engine::Handle<engine::GameObject> emptyListLabel;
    engine::Handle<engine::Label> inRoomHint;

    static constexpr const char* kEmptyList = "No open rooms yet. Create one, or wait for your partner's room to appear here.";
    static constexpr const char* kHostHint =
        "Tell your partner the room name above. They pick it in their list and press Join Room.";
    static constexpr const char* kPartnerHere = "Your partner has joined. Press Start to begin.";
    static constexpr const char* kGuestHint = "You are in your partner's room. The game begins when they press Start.";
    static constexpr const char* kJoinNothing = "Choose a room in the list first, then press Join Room.";

    // Bound to the lobby's controls.
    void CreateGameRoom();
    void JoinRoom();
    void OnToggleChange(engine::GameObject* go);
    void LeaveRoom();
    void StartGame();
    void OnRoomTextbox();
    void RequestRoomName();
    // Subscribers of the room-server client's events.
    void OnGetRoomName(std::string roomName);
    void OnRoom(Enums::NetworkMsg msg);
    void OnInRoom(Enums::NetworkMsg msg);
    void RemoveEvent();

    // The list as the last refresh built it, and what it keeps, for tests and tools.
    void Refresh();
    const std::string& SelectedRoom() const { return selectedRoom; }
    int PlayerNum() const { return playerNum; }
    bool InsideRoom() const { return insideRoom; }
    engine::GameObject* ScrollView() const { return tempScrollView.Get(); }

    static constexpr const char* TitleNS5A = "NS 5A - Perioperative and Emergency Care";
    static constexpr const char* TitleNS5B = "NS 5B - Cardiogenic & Anaphylactic Shock";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void UpdatePanelInfo();
    engine::Routine HideLoadingLater();
    void CreateRoomSuccess();
    void JoinRoomSuccess();
    void CreateRoomFail();
    void JoinRoomFail();
    void UserEnterRoom();
    void UserExitRoom();
    void BeginGame();

    bool creatingRoom = false;
    bool insideRoom = false;
    float curTime = 0;
    std::string selectedRoom;
    int playerNum = 0;
    int oriBackground = 1283;
    int roomListWidth = 677;
    float ratio = 1;
    engine::Handle<engine::GameObject> tempScrollView;
};

}  // namespace ward
