/*
 * Links the scenario's graph with the partner's device through NetworkManager. Progress is one
 * counter per side, curScenario here and partnerSce in the network manager, and OnActionUpdate
 * compares them by role to decide when the graph may go on. Lines wait in the network manager's
 * publicMsg queue; DisplayMsg takes one at a time, TypeText types it, and OnClick_Next moves to
 * the next until the queue is empty and the graph gets NextAction. A lost connection and a partner
 * who leaves early both end in one pop-up that leads back to the menu.
 */
#include "game/multiplayer/MultiPlayMsgControl.h"

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/Callback.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Utf8.h"
#include "game/core/Constants.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/multiplayer/NetworkManager.h"
#include "game/ui/UIManager.h"

namespace ward {

using Msg = Enums::NetworkMsg;

// Sets both progress counters to zero before subscribing, so numbers from an earlier game cannot
// satisfy the comparison in OnActionUpdate.
void MultiPlayMsgControl::Awake() {
    curScenario = 0;
    NetworkManager& net = ManagerCenter::networkManager();
    net.partnerSce = 0;
    net.OnPublicMsgEvent.Subscribe(this, &MultiPlayMsgControl::DisplayMsg);
    net.OnActionUpdateEvent.Subscribe(this, &MultiPlayMsgControl::OnActionUpdate);
    net.OnGameResultEvent.Subscribe(this, &MultiPlayMsgControl::OnGameResult);
    net.OnConnectLost.Subscribe(this, &MultiPlayMsgControl::OnDisconnectServer);
    net.OnCriticalQuestion.Subscribe(this, &MultiPlayMsgControl::OnCriticalQuestion);
    // A partner whose device drops out would otherwise leave this student waiting forever.
    net.OnInRoomEvent.Subscribe(this, &MultiPlayMsgControl::OnInRoom);
    subscribed_ = true;
}

void MultiPlayMsgControl::Start() {
    // A partner who left while this scene was loading was heard by no one: the lobby had
    // already let go and this control did not yet listen.
    if (subscribed_ && ManagerCenter::networkManager().PartnerGone()) OnInRoom(Msg::UserExitRoom);
}

// Runs either from the engine or earlier through RemoveAllEvent; subscribed_ makes the second call
// do nothing. The list has to match the subscriptions in Awake.
void MultiPlayMsgControl::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    NetworkManager& net = ManagerCenter::networkManager();
    net.OnPublicMsgEvent.Unsubscribe(this, &MultiPlayMsgControl::DisplayMsg);
    net.OnActionUpdateEvent.Unsubscribe(this, &MultiPlayMsgControl::OnActionUpdate);
    net.OnGameResultEvent.Unsubscribe(this, &MultiPlayMsgControl::OnGameResult);
    net.OnConnectLost.Unsubscribe(this, &MultiPlayMsgControl::OnDisconnectServer);
    net.OnCriticalQuestion.Unsubscribe(this, &MultiPlayMsgControl::OnCriticalQuestion);
    net.OnInRoomEvent.Unsubscribe(this, &MultiPlayMsgControl::OnInRoom);
}

void MultiPlayMsgControl::Trace(const std::string& line) {
    if (debugLabel) debugLabel->SetText(debugLabel->text() + line);
}

// Returns 0 when the global is missing or not an int. That matches neither role in OnActionUpdate,
// so partner progress then never moves the graph on.
int MultiPlayMsgControl::PlayerNum() {
    auto v = engine().Service<engine::GlobalVariables>().Find("playerNum");
    if (!v || v->value().type() != engine::ValueType::Int) {
        engine::Log::Error("{}: no global int \"playerNum\"", DebugName());
        return 0;
    }
    return v->value().AsInt();
}

// Without a flow manager the event is dropped silently.
void MultiPlayMsgControl::Event(Enums::FlowEvent e) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(e);
}
void MultiPlayMsgControl::Event(const std::string& name) {
    if (ScenarioFlowManager* flow = ManagerCenter::flowManager()) flow->SendEvent(name);
}

// Counts one step of progress and sends a line with it. The counter goes up first, because the new
// number is what the partner compares with its own.
void MultiPlayMsgControl::SendMultiMsg(std::string msg) {
    ++curScenario;
    Trace("Send Out Action : " + std::to_string(curScenario) + "\n");
    NetworkManager& net = ManagerCenter::networkManager();
    net.UpdateMuitiMsg(curScenario);
    net.SendPublicMsg(msg, true);
}

// Announces a step as SendMultiMsg does, but without a line.
void MultiPlayMsgControl::UpdateMultiMsg() {
    ++curScenario;
    Trace("Send Out Action : " + std::to_string(curScenario) + "\n");
    ManagerCenter::networkManager().UpdateMuitiMsg(curScenario);
}

void MultiPlayMsgControl::SendPublicMsg(std::string msg) { ManagerCenter::networkManager().SendPublicMsg(msg, false); }

// The result travels as one of two fixed texts, the same ones OnGameResult compares with.
void MultiPlayMsgControl::SendGameResult(bool correct) {
    Trace(std::string("Send Out Game Result : ") + (correct ? "True" : "False") + "\n");
    ManagerCenter::networkManager().UpdateGameResult(std::string(correct ? Constants::NetworkKey::ResultPass
                                                                         : Constants::NetworkKey::ResultFail));
}

void MultiPlayMsgControl::UpdateCriticalResult(int questionResult) {
    ManagerCenter::networkManager().UpdateCriticalQuestion(questionResult);
}

void MultiPlayMsgControl::AddMultiPlayMsg(std::string msg) { ManagerCenter::networkManager().SimulatePublicMsg(msg); }

void MultiPlayMsgControl::AddMultiPlayMsgWithTeamName(std::string msg) {
    NetworkManager& net = ManagerCenter::networkManager();
    net.SimulatePublicMsg(net.GetAnotherUserName() + " " + msg);
}

void MultiPlayMsgControl::AddMultiPlayMsgWithTeamNameReplace(std::string msg) {
    NetworkManager& net = ManagerCenter::networkManager();
    const std::string marker = "replaceplayer", name = net.GetAnotherUserName();
    // The search goes on behind the inserted name, so a name that itself contains the marker
    // cannot cause an endless loop. With the name "Nurse2", "replaceplayer is ready" becomes
    // "Nurse2 is ready" and the search resumes at index 6.
    for (std::size_t at = msg.find(marker); at != std::string::npos; at = msg.find(marker, at + name.size()))
        msg.replace(at, marker.size(), name);
    net.SimulatePublicMsg(msg);
}

// Called for each incoming line as well as by the graph and OnClick_Next. While a line is on
// screen readyToDisplay is false and the call returns at once; the new line stays queued until
// OnClick_Next asks for it.
void MultiPlayMsgControl::DisplayMsg() {
    if (!readyToDisplay) return;
    NetworkManager& net = ManagerCenter::networkManager();
    const auto& children = gameObject().children();
    engine::GameObject* window = children.empty() ? nullptr : children.front();
    // Nothing left to show: the window closes and the graph is told to go on. This also happens
    // when the graph calls DisplayMsg with an empty queue.
    if (net.publicMsg.empty()) {
        if (window) window->SetActive(false);
        Event(Enums::FlowEvent::NextAction);
        return;
    }
    if (cameraCollider) cameraCollider->SetActive(true);
    readyToDisplay = false;
    if (tickButton) tickButton->SetActive(false);
    displayMsg = std::move(net.publicMsg.front());
    net.publicMsg.pop_front();
    // Turns the two characters backslash and n, as written in the message text, into a real line
    // break. The text shrinks by one character each time, and the search resumes just after the
    // new break.
    for (std::size_t at = displayMsg.find("\\n"); at != std::string::npos; at = displayMsg.find("\\n", at + 1))
        displayMsg.replace(at, 2, "\n");
    if (textLabel) textLabel->SetText("");
    if (window) window->SetActive(true);
    else engine::Log::Error("{}: no message window (the first child); the line is typed nowhere", DebugName());
    typing_ = StartRoutine(TypeText());
}

// Types from the member displayMsg, which outlives the DisplayMsg call that started the routine.
// The tick button comes back only when the whole line is out; a line of 40 characters takes about
// one second (40 x 0.025).
engine::Routine MultiPlayMsgControl::TypeText() {
    if (tickButton) tickButton->SetActive(false);
    std::size_t i = 0;
    while (i < displayMsg.size()) {
        // Advances by the byte length of a whole character, so the cut never falls inside one. A
        // two-byte character at index 0 moves i straight to 2.
        i += engine::utf8::CharLength(displayMsg, i);
        if (textLabel) textLabel->SetText(displayMsg.substr(0, i));
        co_await engine::WaitSeconds{0.025f};
    }
    if (tickButton) tickButton->SetActive(true);
}

// Opens the gate before calling DisplayMsg, which would otherwise return at once. The collider
// goes off first, and DisplayMsg switches it on again if another line is waiting.
void MultiPlayMsgControl::OnClick_Next() {
    readyToDisplay = true;
    if (cameraCollider) cameraCollider->SetActive(false);
    DisplayMsg();
}

void MultiPlayMsgControl::RemoveAllEvent() {
    // Unsubscribes first, so this control no longer reacts to room events that follow from its own
    // leaving.
    OnDestroy();
    // The graph is done with the link: said first, so a partner still playing does not take
    // this leaving for a drop-out.
    NetworkManager& net = ManagerCenter::networkManager();
    net.AnnounceFinished();
    net.LeaveRoom();
}

void MultiPlayMsgControl::BackToMenu() { ManagerCenter::levelManager().LoadScene(Enums::Scene::Menu); }

// Player 1 goes on when the partner has drawn level, player 2 when the partner is ahead. From 0
// and 0, a step by player 1 makes it 1 and 0, and device 2 fires because 0 < 1; when player 2 then
// steps to 1, device 1 fires because 1 equals 1.
void MultiPlayMsgControl::OnActionUpdate(int partnetSce) {
    NetworkManager& net = ManagerCenter::networkManager();
    Trace("Received,  Mine : " + std::to_string(curScenario) + "Partner : " + std::to_string(net.partnerSce) + "\n");
    int player = PlayerNum();
    if ((player == 1 && partnetSce == curScenario) || (player == 2 && curScenario < partnetSce))
        Event(Enums::FlowEvent::MultiPlayerMsg);
}

// A text that is neither of the two results is ignored, and the graph gets no event.
void MultiPlayMsgControl::OnGameResult(std::string result) {
    Trace("Received GR : \n");
    if (result == Constants::NetworkKey::ResultPass) {
        Event(Enums::FlowEvent::CorrectAnswer);
        Trace("Game Result : PASS \n");
    } else if (result == Constants::NetworkKey::ResultFail) {
        Event(Enums::FlowEvent::WrongAnswer);
        Trace("Game Result : Fail \n");
    }
}

void MultiPlayMsgControl::OnDisconnectServer(std::string reason) {
    // The flag is never cleared, so a lost connection followed by the partner's exit, or the
    // reverse, shows just the first reason.
    if (lost_) return;
    lost_ = true;
    ManagerCenter::uiManager().ShowPopMsg("Connection Lost \nReason : " + reason,
                                          engine::Callback::Of(this, &MultiPlayMsgControl::BackToMenu));
}

// Entering and variable updates do not matter here, only an exit. partnerFinished separates a
// partner who completed the game, which is merely logged, from one who dropped out, which ends
// this game too.
void MultiPlayMsgControl::OnInRoom(Msg msg) {
    if (msg != Msg::UserExitRoom) return;
    if (ManagerCenter::networkManager().partnerFinished) {
        engine::Log::Info("{}: the partner finished its game and left", DebugName());
        return;
    }
    OnDisconnectServer(PartnerLeft);
}

// The answer 1 selects the "Scenario A" event; every other value, 0 included, selects "Scenario
// B".
void MultiPlayMsgControl::OnCriticalQuestion(int result) { Event(result == 1 ? "Scenario A" : "Scenario B"); }

// Ties each operation name to its method. The names are plain text, so a renamed method keeps its
// old operation name until the string is changed too.
void MultiPlayMsgControl::RegisterOperations(engine::OperationRegistry& registry) {
    registry.Type<MultiPlayMsgControl>("MultiPlayMsgControl")
        .Op("SendMultiMsg", &MultiPlayMsgControl::SendMultiMsg)
        .Op("UpdateMultiMsg", &MultiPlayMsgControl::UpdateMultiMsg)
        .Op("SendPublicMsg", &MultiPlayMsgControl::SendPublicMsg)
        .Op("SendGameResult", &MultiPlayMsgControl::SendGameResult)
        .Op("UpdateCriticalResult", &MultiPlayMsgControl::UpdateCriticalResult)
        .Op("AddMultiPlayMsg", &MultiPlayMsgControl::AddMultiPlayMsg)
        .Op("AddMultiPlayMsgWithTeamName", &MultiPlayMsgControl::AddMultiPlayMsgWithTeamName)
        .Op("AddMultiPlayMsgWithTeamNameReplace", &MultiPlayMsgControl::AddMultiPlayMsgWithTeamNameReplace)
        .Op("DisplayMsg", &MultiPlayMsgControl::DisplayMsg)
        .Op("OnClick_Next", &MultiPlayMsgControl::OnClick_Next)
        .Op("RemoveAllEvent", &MultiPlayMsgControl::RemoveAllEvent)
        .Op("BackToMenu", &MultiPlayMsgControl::BackToMenu);
}

}  // namespace ward
