/*
 * Builds the lobby, its room rows, the room scroll view and the partner-message window in code, as
 * four builder functions registered under template names. Each builder gets a root object and
 * hangs widgets on it; the lobby and message builders also add a controller component and store in
 * its fields the widgets it has to reach later. Buttons are bound straight to controller methods
 * through Callback::Of, so the controller must exist before its buttons are made. The registering
 * function also publishes operations of both controllers by name in the OperationRegistry.
 */
#include "game/multiplayer/MultiplayerContent.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"
#include "game/multiplayer/Menu_SelectRoom.h"
#include "game/multiplayer/MultiPlayMsgControl.h"
#include "game/quiz/NS5A_GenericMultiSelectButton.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"

namespace ward {
namespace {

using engine::Callback;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Sprite;
using engine::Vec2;

// Each row gets this same number, which ties toggles made in separate BuildRoomRow calls into one
// group.
constexpr int kRoomToggleGroup = 57;

// The lobby's parts, from the shared UI atlas.
PanelBuilder Builder(GameObject& root) {
    PanelStyle style = PanelStyle::OnPaper(engine::Label::Alignment::Left);
    style.captionAlignment = engine::Label::Alignment::Left;  // as the lobby has always had them
    return PanelBuilder(root, UIAtlas(root.engine()), nullptr, style);
}

// A cover at `depth` that takes the taps meant for what lies under it, at a fixed size beyond
// the design's rather than anchored.
Sprite* Cover(PanelBuilder& b, const std::string& name, GameObject* parent, int depth, float alpha) {
    Sprite* s = b.Blocker(parent, nullptr, alpha, depth, name);
    // Wider by 117 units and taller by 200 than the lobby's 1283 by 700 background.
    s->SetSize(1400, 900);
    return s;
}

// The lobby: the list view and the in-room view side by side on one page; the menu adds its
// Back button.
void BuildLobby(GameObject& root) {
    auto b = Builder(root);
    root.AddComponent<engine::Panel>()->SetDepth(10);
    // Added before the widgets, because the button callbacks below take this pointer and the
    // fields are filled as the parts are made.
    auto* lobby = root.AddComponent<Menu_SelectRoom>();
    lobby->background = b.AddSprite("Background", "panel_popup", {1283, 700}, 0, &root, {0, 0});

    GameObject* list = b.Object("RoomList", &root);
    lobby->roomListPanel = list;
    lobby->sceneName = b.AddLabel("SceneName", "", 34, 2, list, {-250, 300}, {300, 50});
    lobby->gameName = b.AddLabel("GameName", "", 28, 2, list, {-250, 255}, {700, 40});
    b.AddLabel("RoomListTitle", "Open rooms", 26, 2, list, {-250, 222}, {700, 36});
    lobby->roomListBackgroud = &b.AddSprite("RoomListBackground", "panel_option", {704, 540}, 1, list, {-250, -65})->gameObject();
    // A child of the list background, so {0, 0} is relative to that frame and the text disappears
    // with it when the frame is deactivated.
    Label* empty = b.AddLabel("EmptyList", Menu_SelectRoom::kEmptyList, 26, 2, lobby->roomListBackgroud.Get(), {0, 0}, {620, 120});
    empty->SetAlignment(Label::Alignment::Center);
    lobby->emptyListLabel = &empty->gameObject();
    lobby->requestRoomNameLabel = &b.AddLabel("RequestRoomNameLabel", "Asking for a room name...", 26, 2, list, {390, 200}, {420, 40})->gameObject();
    lobby->requestRoomNameBtn = &b.AddButton("RequestRoomNameButton", "New room name", {300, 70}, 2, list, {390, 120},
                                            Callback::Of(lobby, &Menu_SelectRoom::RequestRoomName))->gameObject();
    // Takes the same place as RequestRoomNameLabel, and the name box below overlaps the request
    // button: the button covers y 85 to 155, the box 108 to 172. The builder only stores these
    // parts in the controller; whichever code shows one set must hide the other.
    lobby->thisIsYourRoomNameLabel = &b.AddLabel("ThisIsYourRoomName", "This is your room name:", 26, 2, list, {390, 200}, {420, 40})->gameObject();
    Sprite* nameBox = b.AddSprite("RoomNameBox", "panel_option", {420, 64}, 2, list, {390, 140});
    lobby->roomNameLabel = b.AddLabel("RoomName", "", 28, 3, &nameBox->gameObject(), {0, 0}, {400, 50});
    lobby->createGameBtn = &b.AddButton("CreateButton", "Create Room", {300, 70}, 2, list, {390, 50},
                                       Callback::Of(lobby, &Menu_SelectRoom::CreateGameRoom))->gameObject();
    // Same place, size and caption as CreateButton, but bound to OnRoomTextbox instead of
    // CreateGameRoom. Only one of the two should be active at a time, or they compete for the same
    // taps.
    lobby->createGameBtn2 = &b.AddButton("CreateButton2", "Create Room", {300, 70}, 2, list, {390, 50},
                                        Callback::Of(lobby, &Menu_SelectRoom::OnRoomTextbox))->gameObject();
    // Not stored in the controller, unlike the create buttons, so the controller has no field
    // through which to hide it.
    b.AddButton("JoinButton", "Join Room", {300, 70}, 2, list, {390, -120}, Callback::Of(lobby, &Menu_SelectRoom::JoinRoom));

    GameObject* in = b.Object("InRoom", &root);
    lobby->inRoomPanel = in;
    lobby->inRoomScene = b.AddLabel("InRoomScene", "", 34, 2, in, {0, 300}, {300, 50});
    lobby->inRoomGame = b.AddLabel("InRoomGame", "", 28, 2, in, {0, 255}, {800, 40});
    lobby->inRoomName = b.AddLabel("InRoomName", "", 30, 2, in, {0, 200}, {600, 44});
    lobby->inRoomHint = b.AddLabel("Hint", "", 24, 2, in, {0, -138}, {1100, 40});
    lobby->inRoomHint->SetAlignment(Label::Alignment::Center);
    // Makes one player's frame and returns only the frame. The children "name", "player" and
    // "status" have the same names in both slots, so they have to be looked up below the returned
    // frame, and renaming one breaks such a lookup. The alpha goes to the portrait alone. At x
    // -220 and 220 the 360-wide frames span -400 to -40 and 40 to 400, which leaves a gap of 80.
    auto slot = [&](const std::string& name, float x, float alpha, const std::string& status) {
        Sprite* frame = b.AddSprite(name, "panel_option", {360, 260}, 1, in, {x, 20});
        b.AddLabel("name", "", 30, 3, &frame->gameObject(), {0, -80}, {340, 44});
        Sprite* icon = b.AddSprite("player", "portrait_player", {140, 140}, 2, &frame->gameObject(), {0, 30});
        icon->SetAlpha(alpha);
        b.AddLabel("status", status, 24, 3, &frame->gameObject(), {0, -115}, {340, 36});
        return &frame->gameObject();
    };
    lobby->player1 = slot("Player1", -220, 1, "Host");
    // The faint portrait and "Waiting" stand for a seat that nobody has taken yet.
    lobby->player2 = slot("Player2", 220, 0.1f, "Waiting");
    lobby->startButton = &b.AddButton("StartButton", "Start", {300, 70}, 2, in, {200, -200},
                                     Callback::Of(lobby, &Menu_SelectRoom::StartGame))->gameObject();
    // Stored first and then hidden, so the controller can bring the button back through its field.
    lobby->startButton->SetActive(false);
    b.AddButton("LeaveButton", "Leave Room", {300, 70}, 2, in, {-200, -200}, Callback::Of(lobby, &Menu_SelectRoom::LeaveRoom));
    // Hides the whole in-room view with one call, so a new lobby shows the list view; both views
    // share the same page area.
    in->SetActive(false);

    // Depth 20 lies above the depths 0 to 3 used by the parts of both views, and the text at 21
    // lies above the cover.
    Sprite* loading = Cover(b, "Loading", &root, 20, 0.5f);
    b.AddLabel("Label", "Please wait...", 30, 21, &loading->gameObject(), {0, 0}, {400, 50})->SetColor(Color::White());
    lobby->loadingScreen = &loading->gameObject();
}

// One room row: a toggle (one row selected at a time) that forwards its tap to the lobby.
void BuildRoomRow(GameObject& root) {
    auto b = Builder(root);
    Sprite* back = b.SpriteOn(root, "panel_option", {677, 70}, 3);
    // Makes the full 677 by 70 background the tap area of the row.
    back->raycastTarget = true;
    Sprite* on = b.AddSprite("selected", "panel_option_selected", {677, 70}, 4, &root, {0, 0});
    // Starts transparent because a new row is unselected; the toggle is given this sprite below as
    // its active sprite.
    on->SetAlpha(0);
    b.AddLabel("name", "", 28, 5, &root, {-60, 0}, {480, 50});
    Sprite* p2 = b.AddSprite("player2", "portrait_player", {56, 56}, 5, &root, {290, 0});
    // Dimmed like the empty seat in the lobby, since the row is built before anything is known
    // about a second player.
    p2->SetAlpha(0.3f);
    auto* toggle = root.AddComponent<engine::Toggle>();
    toggle->group = kRoomToggleGroup;
    // Allows the group to have no row selected, so code that reads the selection must cope with
    // none.
    toggle->optionCanBeNone = true;
    toggle->activeSprite = on;
    root.AddComponent<NS5A_GenericMultiSelectButton>();
}

void BuildRoomScrollView(GameObject& root) {
    auto* panel = root.AddComponent<engine::Panel>();
    // One above the lobby panel's 10, so the rows lie over the list background instead of behind
    // it.
    panel->SetDepth(11);
    panel->SetClipping(engine::Panel::Clipping::Clip);
    // Rows outside this 704 by 590 area are cut off; the 677-wide rows fit in it with 13.5 units
    // to spare on either side.
    panel->SetClipRegion({0, 0}, {704, 590});
    root.AddComponent<engine::ScrollView>();
    GameObject* g = root.engine().CreateObject("Grid", &root);
    g->transform().SetLocalPosition({0, 250, 0});
    auto* grid = g->AddComponent<engine::Grid>();
    grid->arrangement = engine::Grid::Arrangement::Horizontal;
    // One cell per line turns the horizontal arrangement into a single column. Cells are 80 high
    // and rows 70, which leaves 10 units between neighbours.
    grid->maxPerLine = 1;
    grid->cellWidth = 677;
    grid->cellHeight = 80;
    // Anchored at the top centre, so further rows extend the column downwards from the grid's
    // position.
    grid->pivot = {0.5f, 1};
}

// The partner-message window: the window itself must stay the first child. It looks like the
// dialog box (white text on the dark dialog panel, the tick on the next button), not like the
// lobby's paper windows.
void BuildMessageWindow(GameObject& root) {
    auto b = Builder(root);
    // Two builders share one root: this one, with the default style, makes the window and its
    // parts, while the paper-styled one makes the cover and the trace label.
    PanelBuilder asDialog(root, UIAtlas(root.engine()));
    root.AddComponent<engine::Panel>()->SetDepth(35);
    auto* control = root.AddComponent<MultiPlayMsgControl>();
    Sprite* window = asDialog.AddSprite("MsgWindow", "panel_dialog", {900, 260}, 2, &root, {0, -200});
    window->raycastTarget = true;
    GameObject* w = &window->gameObject();
    control->textLabel = asDialog.AddLabel("Text", "", 28, 3, w, {0, 40}, {840, 140});
    engine::Button* tick = asDialog.AddButton("TickButton", "", {130, 70}, 3, w, {360, -85},
                                              Callback::Of(control, &MultiPlayMsgControl::OnClick_Next), "button_next");
    // A separate sprite one depth above the button, whose own caption is empty.
    asDialog.AddSprite("TickIcon", "icon_tick", {48, 48}, 4, &tick->gameObject());
    control->tickButton = &tick->gameObject();
    window->gameObject().SetActive(false);
    // Made after the window, so the window keeps its place as first child. At depth 1 it lies
    // below the window at 2, so the tick button still gets its taps while those beside the window
    // are caught. The alpha of 0.01 keeps it practically invisible.
    control->cameraCollider = &Cover(b, "CameraCollider", &root, 1, 0.01f)->gameObject();
    control->cameraCollider->SetActive(false);
    Label* trace = b.AddLabel("DebugLabel", "", 14, 2, &root, {-500, 250}, {260, 200});
    trace->gameObject().SetActive(false);
    control->debugLabel = trace;
}

}  // namespace

void RegisterMultiplayerContent(engine::Engine& engine) {
    // Templates are found by these exact strings, so a changed name must also be changed wherever
    // it is instantiated.
    engine.templates().Register("Prefabs/Menu_Panel_Lobby", BuildLobby);
    engine.templates().Register("Prefabs/Lobby_RoomRow", BuildRoomRow);
    engine.templates().Register("Prefabs/Lobby_RoomScrollView", BuildRoomScrollView);
    engine.templates().Register("Prefabs/MultiPlayMsg", BuildMessageWindow);
    auto& ops = engine.Service<engine::OperationRegistry>();
    // The names are text keys for callers that know no C++ methods; renaming a method leaves its
    // key, and so those callers, untouched.
    ops.Type<Menu_SelectRoom>("Menu_SelectRoom")
        .Op("CreateGameRoom", &Menu_SelectRoom::CreateGameRoom)
        .Op("JoinRoom", &Menu_SelectRoom::JoinRoom)
        .Op("OnToggleChange", &Menu_SelectRoom::OnToggleChange)
        .Op("LeaveRoom", &Menu_SelectRoom::LeaveRoom)
        .Op("StartGame", &Menu_SelectRoom::StartGame)
        .Op("OnRoomTextbox", &Menu_SelectRoom::OnRoomTextbox)
        .Op("RequestRoomName", &Menu_SelectRoom::RequestRoomName);
    MultiPlayMsgControl::RegisterOperations(ops);
}

}  // namespace ward
