/*
 * Runs the lobby as two alternating views, the room list and the inside of a room. The controls
 * send requests to NetworkManager, and the answers come back through OnRoom, OnInRoom and
 * OnGetRoomName, which switch the view. creatingRoom tells which request a success belongs to,
 * insideRoom stops the list polling in Update, and playerNum holds the role that BeginGame hands
 * to the scenario. Refresh builds the list anew with new row objects, so the selection is kept by
 * room name in selectedRoom and not by row.
 */
#include "game/multiplayer/Menu_SelectRoom.h"

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/platform/Log.h"
#include "engine/scene/Callback.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/multiplayer/NetworkManager.h"
#include "game/quiz/NS5A_GenericMultiSelectButton.h"
#include "game/ui/UIManager.h"

namespace ward {

using engine::GameObject;
using Msg = Enums::NetworkMsg;

namespace {
// Tolerates null, so callers can pass an unset handle or a missing parent without a check of their
// own.
void Shown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Text(engine::Label* l, const std::string& t) {
    if (l) l->SetText(t);
}
// Gives null when the object, the child at the path or the component is missing. Text accepts null
// too, so the two can be chained and a template without that child just shows nothing.
template <class T>
T* ChildComponent(GameObject* o, std::string_view path) {
    GameObject* c = o ? o->Find(path) : nullptr;
    return c ? c->GetComponent<T>() : nullptr;
}
}  // namespace

// The create controls stay hidden until a room name is there: OnGetRoomName reveals them when the
// reply to the request at the end arrives. The subscriptions therefore have to be in place before
// that request goes out.
void Menu_SelectRoom::OnEnable() {
    UpdatePanelInfo();
    Shown(createGameBtn2.Get(), false);
    Shown(createGameBtn.Get(), false);
    Shown(thisIsYourRoomNameLabel.Get(), false);
    if (roomNameLabel) Shown(roomNameLabel->gameObject().parent(), false);
    // Unsubscribing first keeps one subscription however often the panel is shown.
    RemoveEvent();
    NetworkManager& net = ManagerCenter::networkManager();
    net.OnRoomEvent.Subscribe(this, &Menu_SelectRoom::OnRoom);
    net.OnInRoomEvent.Subscribe(this, &Menu_SelectRoom::OnInRoom);
    net.OnGetRoomName.Subscribe(this, &Menu_SelectRoom::OnGetRoomName);
    if (grid) {
        for (GameObject* row : grid->GetChildList()) {
            // Detached before it is destroyed, so the grid no longer counts the old row among its
            // children.
            row->SetParent(nullptr);
            engine().Destroy(row);
        }
    }
    net.GetRoomNameRequest();
}

// The Overview's rule: components subscribe while shown.
void Menu_SelectRoom::OnDisable() { RemoveEvent(); }
void Menu_SelectRoom::OnDestroy() { RemoveEvent(); }

// Also resets the room flags, so a panel shown again starts in the list state and Update polls
// again. The scene's text form serves both as a label here and as the key under which rooms are
// created and listed.
void Menu_SelectRoom::UpdatePanelInfo() {
    creatingRoom = false;
    insideRoom = false;
    std::string id = ToString(selectedScene);
    Text(sceneName.Get(), id);
    Text(inRoomScene.Get(), id);
    // A scene other than NS5B gets the NS5A title; an unexpected one is logged, but the lobby
    // still opens.
    const char* title = selectedScene == Enums::Scene::NS5B ? TitleNS5B : TitleNS5A;
    if (selectedScene != Enums::Scene::NS5A && selectedScene != Enums::Scene::NS5B)
        engine::Log::Error("{}: {} is not a two-player scenario", DebugName(), id);
    Text(gameName.Get(), title);
    Text(inRoomGame.Get(), title);
    StartRoutine(HideLoadingLater());
}

engine::Routine Menu_SelectRoom::HideLoadingLater() {
    co_await engine::WaitSeconds{0.025f};
    Shown(loadingScreen.Get(), false);
}

// Polls only while outside a room. curTime is not reset on entering a room, so after LeaveRoom the
// next refresh comes after whatever was left of the 2 seconds, not after a full interval.
void Menu_SelectRoom::Update() {
    if (insideRoom) return;
    curTime += engine().clock().deltaTime();
    if (curTime >= 2.0f) {
        Refresh();
        curTime = 0;
    }
}

// Throws the whole scroll view away and builds it again from the templates. Both handles are
// cleared first, so an early return on a missing template leaves no reference to the destroyed
// view.
void Menu_SelectRoom::Refresh() {
    if (tempScrollView) engine().Destroy(tempScrollView.Get());
    tempScrollView = nullptr;
    grid = nullptr;
    float bgWidth = background ? background->width() : static_cast<float>(oriBackground);
    // Scales the list to the real background width against the 1283 it was laid out for. At a
    // ratio of 1.25 the clip region is 880 wide, the view moves right by (880 - 704) / 2 = 88, and
    // a row becomes 846 wide (846.25 cut to a whole number).
    ratio = bgWidth / static_cast<float>(oriBackground);
    GameObject* view = engine().Instantiate(scrollViewPref, roomListBackgroud.Get());
    if (!view) {
        engine::Log::Error("{}: no scroll-view template \"{}\"; the room list is not shown", DebugName(), scrollViewPref);
        return;
    }
    tempScrollView = view;
    view->transform().SetLocalScale({1, 1, 1});
    view->transform().SetLocalPosition({(ratio * 704 - 704) * 0.5f, 0, 0});
    grid = ChildComponent<engine::Grid>(view, "Grid");
    auto* listBack = roomListBackgroud ? roomListBackgroud->GetComponent<engine::Widget>() : nullptr;
    float listHeight = listBack ? listBack->height() : 590;
    if (auto* panel = view->GetComponent<engine::Panel>()) panel->SetClipRegion({0, 0}, {ratio * 704, listHeight});
    if (!grid) {
        engine::Log::Error("{}: the scroll-view template has no \"Grid\"", DebugName());
        return;
    }
    int rows = 0;
    for (auto& room : ManagerCenter::networkManager().GetRoomList(ToString(selectedScene))) {
        // A room whose game has begun is left out before it is counted, so a list of nothing but
        // started rooms still shows the empty-list label. A room without the variable counts as
        // open.
        if (const auto* started = room->GetVariable("GameStarted"); started && started->GetBoolValue()) continue;
        ++rows;
        GameObject* row = engine().Instantiate(roomListItem, &grid->gameObject());
        if (!row) {
            engine::Log::Error("{}: no room-row template \"{}\"", DebugName(), roomListItem);
            return;
        }
        row->transform().SetLocalPosition({0, 0, 0});
        row->transform().SetLocalScale({1, 1, 1});
        Text(ChildComponent<engine::Label>(row, "name"), room->name);
        if (room->userCount > 1)
            if (auto* p2 = ChildComponent<engine::Sprite>(row, "player2")) p2->SetAlpha(1);
        if (auto* button = row->GetComponent<NS5A_GenericMultiSelectButton>()) {
            // Points the row's button back at this object and names the handler as text, so a
            // rename of OnToggleChange has to be made here as well.
            button->msgTarget = &gameObject();
            button->functionName = "OnToggleChange";
        }
        if (auto* w = row->GetComponent<engine::Widget>()) w->SetWidth(static_cast<float>(static_cast<int>(ratio * static_cast<float>(roomListWidth))));
        // The rows are new objects after every refresh, so the player's choice has to be marked
        // again by its name.
        if (room->name == selectedRoom)
            if (auto* t = row->GetComponent<engine::Toggle>()) t->Set(true, false);
    }
    // Placed after the loop, when all rows exist, so the grid lays them out in one pass.
    grid->Reposition();
    Shown(emptyListLabel.Get(), rows == 0);
}

// Success arrives as the same JoinRoomSuccess message as for a join; creatingRoom is what lets
// OnRoom take it as a creation. The loading screen stays up until a success or failure message
// takes it down.
void Menu_SelectRoom::CreateGameRoom() {
    ManagerCenter::networkManager().CreateRoom(roomNameLabel ? roomNameLabel->text() : std::string(), 2,
                                               ToString(selectedScene));
    Shown(loadingScreen.Get(), true);
    creatingRoom = true;
}

// Sends the stored name, not a row, so a refresh between the choice and the press does not matter.
// With nothing chosen no request is sent.
void Menu_SelectRoom::JoinRoom() {
    if (selectedRoom.empty()) {
        ManagerCenter::uiManager().ShowPopMsg(kJoinNothing, "OK", engine::Callback());
        return;
    }
    ManagerCenter::networkManager().JoinRoom(selectedRoom);
    Shown(loadingScreen.Get(), true);
}

// Keeps the chosen room as the text of the row's name label. A row switched off, a null object or
// a missing toggle clears the choice, and JoinRoom then asks for one.
void Menu_SelectRoom::OnToggleChange(GameObject* go) {
    auto* toggle = go ? go->GetComponent<engine::Toggle>() : nullptr;
    if (toggle && toggle->value()) {
        auto* name = ChildComponent<engine::Label>(go, "name");
        selectedRoom = name ? name->text() : std::string();
    } else {
        selectedRoom.clear();
    }
}

// Also the way out for BeginGame when the scenario cannot be opened. Clearing insideRoom restarts
// the polling, and a new name is requested for the next room to create.
void Menu_SelectRoom::LeaveRoom() {
    Shown(roomListPanel.Get(), true);
    Shown(inRoomPanel.Get(), false);
    insideRoom = false;
    NetworkManager& net = ManagerCenter::networkManager();
    net.LeaveRoom();
    net.GetRoomNameRequest();
}

// Only raises the start flag in the room; the scenario is not loaded here. That happens in
// BeginGame, once the room variable update comes in.
void Menu_SelectRoom::StartGame() {
    Shown(loadingScreen.Get(), true);
    ManagerCenter::networkManager().UpdateGameStart(true);
}

void Menu_SelectRoom::OnRoomTextbox() {
    Shown(createGameBtn2.Get(), false);
    if (roomNameLabel) Shown(roomNameLabel->gameObject().parent(), true);
    Shown(createGameBtn.Get(), true);
    Shown(thisIsYourRoomNameLabel.Get(), true);
}

void Menu_SelectRoom::RequestRoomName() { ManagerCenter::networkManager().GetRoomNameRequest(); }

// The label filled here is more than display: CreateGameRoom reads its text as the name of the new
// room, and CreateRoomSuccess shows it again inside the room.
void Menu_SelectRoom::OnGetRoomName(std::string roomName) {
    Shown(requestRoomNameLabel.Get(), false);
    Shown(requestRoomNameBtn.Get(), false);
    Shown(thisIsYourRoomNameLabel.Get(), true);
    if (roomNameLabel) Shown(roomNameLabel->gameObject().parent(), true);
    Text(roomNameLabel.Get(), roomName);
    Shown(createGameBtn.Get(), true);
}

void Menu_SelectRoom::OnRoom(Msg msg) {
    switch (msg) {
        case Msg::CreateRoomFail: return CreateRoomFail();
        case Msg::JoinRoomFail: return JoinRoomFail();
        case Msg::JoinRoomSuccess: return creatingRoom ? CreateRoomSuccess() : JoinRoomSuccess();
        default: return;
    }
}

// RoomVariableUpdate is taken as the start signal without a look at which variable changed.
void Menu_SelectRoom::OnInRoom(Msg msg) {
    switch (msg) {
        case Msg::UserEnterRoom: return UserEnterRoom();
        case Msg::UserExitRoom: return UserExitRoom();
        case Msg::RoomVariableUpdate: return BeginGame();
        default: return;
    }
}

// Has to mirror the subscriptions in OnEnable one for one. It runs from four places, so it is
// often called when nothing is subscribed.
void Menu_SelectRoom::RemoveEvent() {
    NetworkManager& net = ManagerCenter::networkManager();
    net.OnRoomEvent.Unsubscribe(this, &Menu_SelectRoom::OnRoom);
    net.OnInRoomEvent.Unsubscribe(this, &Menu_SelectRoom::OnInRoom);
    net.OnGetRoomName.Unsubscribe(this, &Menu_SelectRoom::OnGetRoomName);
}

// The creator takes role 1. The start button is not shown here; it appears in UserEnterRoom once a
// partner is there.
void Menu_SelectRoom::CreateRoomSuccess() {
    selectedRoom.clear();
    Shown(roomListPanel.Get(), false);
    Shown(inRoomPanel.Get(), true);
    creatingRoom = false;
    insideRoom = true;
    Shown(loadingScreen.Get(), false);
    playerNum = 1;
    Text(inRoomName.Get(), roomNameLabel ? roomNameLabel->text() : std::string());
    Text(inRoomHint.Get(), kHostHint);
    auto me = ManagerCenter::networkManager().GetMySelf();
    Text(ChildComponent<engine::Label>(player1.Get(), "name"), me ? me->name : std::string());
}

// The joiner takes role 2 and fills in both players at once, since the creator is already in the
// room. selectedRoom supplies the room title and so may be cleared only at the end.
void Menu_SelectRoom::JoinRoomSuccess() {
    Shown(roomListPanel.Get(), false);
    Shown(inRoomPanel.Get(), true);
    Shown(loadingScreen.Get(), false);
    insideRoom = true;
    playerNum = 2;
    Text(inRoomName.Get(), selectedRoom);
    Text(inRoomHint.Get(), kGuestHint);
    NetworkManager& net = ManagerCenter::networkManager();
    auto me = net.GetMySelf();
    Text(ChildComponent<engine::Label>(player2.Get(), "name"), me ? me->name : std::string());
    if (auto* s = ChildComponent<engine::Sprite>(player2.Get(), "player")) s->SetAlpha(0.4f);
    Text(ChildComponent<engine::Label>(player2.Get(), "status"), "Ready");
    Text(ChildComponent<engine::Label>(player1.Get(), "name"), net.GetAnotherUserName());
    selectedRoom.clear();
}

void Menu_SelectRoom::CreateRoomFail() {
    // Left set, this flag would make a later successful join look like a creation and give this
    // device role 1.
    creatingRoom = false;
    Shown(loadingScreen.Get(), false);
}

void Menu_SelectRoom::JoinRoomFail() { Shown(loadingScreen.Get(), false); }

void Menu_SelectRoom::UserEnterRoom() {
    // Only the room's holder reacts; a joiner has already filled in both names in JoinRoomSuccess.
    if (playerNum != 1) return;
    Text(ChildComponent<engine::Label>(player2.Get(), "name"), ManagerCenter::networkManager().GetAnotherUserName());
    if (auto* s = ChildComponent<engine::Sprite>(player2.Get(), "player")) s->SetAlpha(0.4f);
    Text(ChildComponent<engine::Label>(player2.Get(), "status"), "Ready");
    Text(inRoomHint.Get(), kPartnerHere);
    Shown(startButton.Get(), true);
}

// Puts the second place back to waiting and hides the start button, so a game cannot be started
// alone. A device that was player 2 becomes player 1, which also lets UserEnterRoom react when
// someone new comes in.
void Menu_SelectRoom::UserExitRoom() {
    Text(ChildComponent<engine::Label>(player2.Get(), "name"), "");
    if (auto* s = ChildComponent<engine::Sprite>(player2.Get(), "player")) s->SetAlpha(0.1f);
    Text(ChildComponent<engine::Label>(player2.Get(), "status"), "Waiting");
    if (playerNum == 2) {
        // The creator has left: this device now holds the room as player 1.
        auto me = ManagerCenter::networkManager().GetMySelf();
        Text(ChildComponent<engine::Label>(player1.Get(), "name"), me ? me->name : std::string());
        playerNum = 1;
    }
    Text(inRoomHint.Get(), kHostHint);
    Shown(startButton.Get(), false);
}

// An empty text from WhyCannotLoad means the scenario can be opened.
void Menu_SelectRoom::BeginGame() {
    // This device cannot play it: back to the room list, out of the room, so the partner's
    // device learns that its partner has gone.
    if (std::string why = ManagerCenter::levelManager().WhyCannotLoad(selectedScene); !why.empty()) {
        engine::Log::Error("{}: scenario {} could not be opened: {}; leaving the room", DebugName(), ToString(selectedScene), why);
        Shown(loadingScreen.Get(), false);
        LeaveRoom();
        ManagerCenter::uiManager().ShowPopMsg(LevelManager::CannotOpenText, "OK", engine::Callback());
        return;
    }
    // Hands the role to the scenario, where MultiPlayMsgControl::PlayerNum reads it as an int. If
    // it cannot be stored, the error is logged and the scenario still loads.
    auto var = engine().Service<engine::GlobalVariables>().Find("playerNum");
    if (!var || !var->Set(engine::Value(playerNum)))
        engine::Log::Error("{}: the global int \"playerNum\" is not declared; the partner roles may be wrong", DebugName());
    // Let go before the load, so a further room variable update cannot start the load a second
    // time.
    RemoveEvent();
    ManagerCenter::levelManager().LoadScene(selectedScene);
}

}  // namespace ward
