#include "game/core/GameManager.h"

#include "engine/Engine.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/CommonFunction.h"
#include "game/core/Constants.h"
#include "game/core/DocValue.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/multiplayer/NetworkManager.h"
#include "game/ui/BaseUIControl.h"
#include "game/ui/ConfirmationController.h"
#include "game/ui/ControllerManager.h"
#include "game/records/GameRecord.h"

namespace ward {
namespace PK = Constants::PreferenceKey;

void GameManager::SetProperty(const std::string& key, std::any value) { properties[key] = std::move(value); }

std::any GameManager::GetProperty(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? std::any() : it->second;
}

bool GameManager::RemoveProperty(const std::string& key) { return properties.erase(key) > 0; }

void GameManager::Awake() {
    properties.clear();
    _gameRecord = std::make_shared<GameRecord>(engine().Service<engine::Platform>().dataDirectory());
    engine().application().SetNeverSleep(true);
    engine().scenes().MarkPersistent(gameObject());
}

void GameManager::Start() {
    ManagerCenter::Initialize();
    LoadSceneConfig();
}

void GameManager::StartBasicUI() {
    if (BaseUIControl* hud = ManagerCenter::controllerManager().baseUIController()) hud->gameObject().SetActive(true);
}

void GameManager::LoadSceneConfig() {
    Enums::Scene scene = ManagerCenter::levelManager().currentScene();
    if (scene == Enums::Scene::Menu) return;
    // A document that is missing or does not parse leaves its slot empty; the other is still read.
    auto read = [&](const char* suffix) -> std::any {
        auto doc = CommonFunction::XmlToDictionary(engine().resources(), "XML/" + ToString(scene) + suffix);
        if (!doc) return {};
        return std::make_shared<DocDict>(std::move(*doc));
    };
    SetProperty(Enums::Properties::CaseNoteInfo, read("_CaseNote"));
    SetProperty(Enums::Properties::QuizInfo, read("_Quiz"));
}

void GameManager::LoadQuickSave(engine::StateMachine& fsm) {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    std::string prefix = ToString(ManagerCenter::levelManager().currentScene());
    bool saved = prefs.HasKey(prefix + std::string(PK::CurrentScenarioPostfix));
    fsm.GetInt("currentScenario").Set(saved ? prefs.GetInt(prefix + std::string(PK::CurrentScenarioPostfix)) : 0);
    fsm.GetInt("currentScore").Set(saved ? prefs.GetInt(prefix + std::string(PK::CurrentScorePostfix)) : 0);
    fsm.GetInt("totalScore").Set(saved ? prefs.GetInt(prefix + std::string(PK::TotalScorePostfix)) : 0);
}

void GameManager::SaveQuickSave(engine::StateMachine& fsm) {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    std::string prefix = ToString(ManagerCenter::levelManager().currentScene());
    prefs.SetInt(prefix + std::string(PK::CurrentScenarioPostfix), fsm.GetInt("currentScenario").Get());
    prefs.SetInt(prefix + std::string(PK::CurrentScorePostfix), fsm.GetInt("currentScore").Get());
    prefs.SetInt(prefix + std::string(PK::TotalScorePostfix), fsm.GetInt("totalScore").Get());
    prefs.Flush();
}

void GameManager::FinalizeGame() {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    std::string prefix = ToString(ManagerCenter::levelManager().currentScene());
    prefs.DeleteKey(prefix + std::string(PK::CurrentScenarioPostfix));
    prefs.Flush();
    ManagerCenter::levelManager().LoadScene(Enums::Scene::Menu);
}

void GameManager::Update() {
    if (!engine().input().GetKeyUp(engine::Key::Escape)) return;
    engine::Engine* e = &engine();
    if (ConfirmationController* ask = ManagerCenter::controllerManager().confirmationControl())
        ask->ShowPopMsgWin("Quit game", engine::Callback::Bind(this, [e] { e->application().Quit(); }), engine::Callback());
}

void GameManager::FixedUpdate() {
    NetworkManager& net = ManagerCenter::networkManager();
    if (!net.usingNetwork) return;
    net.ProcessEvent();
    curTime += engine().clock().fixedDeltaTime();
    if (curTime >= 10.0f) {
        net.KeepClientOnline();
        curTime = 0;
    }
}

void GameManager::OnDestroy() {
    // The game manager lives until the application ends.
    ManagerCenter::networkManager().DisconnectFromServer();
}

}  // namespace ward
