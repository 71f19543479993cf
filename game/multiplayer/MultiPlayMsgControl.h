#pragma once
// Keeps the two devices of a two-player scenario in step: the graph announces progress, sends
// lines, shares a pass or fail result and a critical-question answer through here, and what the
// partner sends comes back as graph events and as lines typed into the message window (the
// first child of this object). Everything runs on the main thread, inside the event pump.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/Enums.h"

namespace engine {
class GameObject;
class Label;
class OperationRegistry;
}  // namespace engine

namespace ward {

class MultiPlayMsgControl : public engine::Component {
public:
    engine::Handle<engine::Label> debugLabel;
    engine::Handle<engine::Label> textLabel;
    engine::Handle<engine::GameObject> tickButton;
    engine::Handle<engine::GameObject> cameraCollider;

    // For the scenario's graph.
    void SendMultiMsg(std::string msg);
    void UpdateMultiMsg();
    void SendPublicMsg(std::string msg);
    void SendGameResult(bool correct);
    void UpdateCriticalResult(int questionResult);
    void AddMultiPlayMsg(std::string msg);
    void AddMultiPlayMsgWithTeamName(std::string msg);
    void AddMultiPlayMsgWithTeamNameReplace(std::string msg);
    void DisplayMsg();
    void OnClick_Next();
    void RemoveAllEvent();
    void BackToMenu();

    // Subscribers of the room-server client's events.
    void OnActionUpdate(int partnetSce);
    void OnGameResult(std::string result);
    void OnDisconnectServer(std::string reason);
    void OnCriticalQuestion(int result);
    void OnInRoom(Enums::NetworkMsg msg);

    int CurScenario() const { return curScenario; }
    bool ReadyToDisplay() const { return readyToDisplay; }

    static void RegisterOperations(engine::OperationRegistry& registry);
    static constexpr const char* PartnerLeft = "Your partner has left the game.";

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine TypeText();
    void Trace(const std::string& line);
    int PlayerNum();
    void Event(Enums::FlowEvent e);
    void Event(const std::string& name);

    bool readyToDisplay = true;
    std::string displayMsg;
    int curScenario = 0;
    bool subscribed_ = false;
    bool lost_ = false;  // the connection-lost pop-up is up; one is enough
    engine::RoutineId typing_{};
};

}  // namespace ward
