/*
 * Keeps what must outlast a scene: the property store, the record store, and progress saved in the
 * platform preferences under keys that start with the scene name. Awake clears the properties and
 * makes the record store, then Start reads the current scene's documents into the properties;
 * LevelManager::LoadScene repeats that read at each switch. Other layers are reached through
 * CoreHooks, and each hook is tested before its call, so an unset one does not stop the game
 * manager.
 */
#include "game/core/GameManager.h"

#include "engine/Engine.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/DocumentReader.h"
#include "game/core/Constants.h"
#include "game/core/CoreHooks.h"
#include "game/core/DocValue.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"

namespace ward {
namespace PK = Constants::PreferenceKey;

void GameManager::SetProperty(const std::string& key, std::any value) { properties[key] = std::move(value); }

// The caller gets a copy of the any. When it holds a shared pointer, the object stays alive for
// that caller even if the property is replaced or removed.
std::any GameManager::GetProperty(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? std::any() : it->second;
}

bool GameManager::RemoveProperty(const std::string& key) { return properties.erase(key) > 0; }

void GameManager::Awake() {
    properties.clear();
    if (auto& make = engine().Service<CoreHooks>().makeRecordStore)
        _gameRecord = make(engine().Service<engine::Platform>().dataDirectory());
    else
        engine::Log::Error("{}: no record store provided; results cannot be kept", DebugName());
    engine().application().SetNeverSleep(true);
    engine().scenes().MarkPersistent(gameObject());
}

void GameManager::Start() {
    ManagerCenter::Initialize();
    LoadSceneConfig();
}

GameRecord& GameManager::gameRecord() const {
    if (!_gameRecord) throw std::logic_error("no record store: the records layer is not registered");
    return *_gameRecord;
}

void GameManager::StartBasicUI() {
    if (auto& show = engine().Service<CoreHooks>().showBasicUI) show();
}

void GameManager::LoadSceneConfig() {
    // This may be the level manager's first use, in which case it takes its scene from the engine.
    // During a switch, LoadScene has already set the new scene before calling here.
    Enums::Scene scene = ManagerCenter::levelManager().currentScene();
    // Going to the menu leaves the last scenario's documents in their slots.
    if (scene == Enums::Scene::Menu) return;
    // A document that is missing or does not parse leaves its slot empty; the other is still read.
    auto read = [&](const char* suffix) -> std::any {
        auto doc = DocumentReader::XmlToDictionary(engine().resources(), "XML/" + ToString(scene) + suffix);
        if (!doc) return {};
        // The stored type must be exactly shared_ptr<DocDict>, because the typed GetProperty
        // matches it with any_cast and throws on anything else, even shared_ptr<const DocDict>.
        return std::make_shared<DocDict>(std::move(*doc));
    };
    // Both slots are written even when the read gave nothing, so one scenario's documents cannot
    // pass for the next one's. For NS1A the names are "XML/NS1A_CaseNote" and "XML/NS1A_Quiz".
    SetProperty(Enums::Properties::CaseNoteInfo, read("_CaseNote"));
    SetProperty(Enums::Properties::QuizInfo, read("_Quiz"));
}

void GameManager::LoadQuickSave(engine::StateMachine& fsm) {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    Enums::Scene scene = ManagerCenter::levelManager().currentScene();
    std::string prefix = ToString(scene);
    // A two-player game always starts afresh: a device resuming a section alone while its
    // partner starts at the first would never agree with it on whose turn it is.
    bool saved = !Enums::IsTwoPlayer(scene) && prefs.HasKey(prefix + std::string(PK::CurrentScenarioPostfix));
    // The scenario key alone decides whether a save exists. Without it all three values start at
    // 0, whatever scores the preferences still hold.
    fsm.GetInt("currentScenario").Set(saved ? prefs.GetInt(prefix + std::string(PK::CurrentScenarioPostfix)) : 0);
    fsm.GetInt("currentScore").Set(saved ? prefs.GetInt(prefix + std::string(PK::CurrentScorePostfix)) : 0);
    fsm.GetInt("totalScore").Set(saved ? prefs.GetInt(prefix + std::string(PK::TotalScorePostfix)) : 0);
}

void GameManager::SaveQuickSave(engine::StateMachine& fsm) {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    std::string prefix = ToString(ManagerCenter::levelManager().currentScene());
    // Written for two-player scenes as well, though LoadQuickSave does not read those back.
    prefs.SetInt(prefix + std::string(PK::CurrentScenarioPostfix), fsm.GetInt("currentScenario").Get());
    prefs.SetInt(prefix + std::string(PK::CurrentScorePostfix), fsm.GetInt("currentScore").Get());
    prefs.SetInt(prefix + std::string(PK::TotalScorePostfix), fsm.GetInt("totalScore").Get());
    prefs.Flush();
}

void GameManager::FinalizeGame() {
    auto& prefs = engine().Service<engine::Platform>().preferences();
    // The prefix has to be built before LoadScene below, which makes Menu the current scene.
    std::string prefix = ToString(ManagerCenter::levelManager().currentScene());
    // Removing this one key discards the whole save, since LoadQuickSave then ignores the two
    // scores that stay behind.
    prefs.DeleteKey(prefix + std::string(PK::CurrentScenarioPostfix));
    prefs.Flush();
    ManagerCenter::levelManager().LoadScene(Enums::Scene::Menu);
}

void GameManager::Update() {
    if (!engine().input().GetKeyUp(engine::Key::Escape)) return;
    engine::Engine* e = &engine();
    if (auto& confirm = engine().Service<CoreHooks>().confirm)
        confirm("Quit game", engine::Callback::Bind(this, [e] { e->application().Quit(); }), engine::Callback());
}

void GameManager::FixedUpdate() {
    CoreHooks& hooks = engine().Service<CoreHooks>();
    // While the network is not in use curTime stands still, and it resumes from the same value
    // later.
    if (!hooks.usingNetwork || !hooks.usingNetwork()) return;
    if (hooks.processNetworkEvents) hooks.processNetworkEvents();
    curTime += engine().clock().fixedDeltaTime();
    if (curTime >= 10.0f) {
        if (hooks.keepClientOnline) hooks.keepClientOnline();
        // Restarting from 0 drops any overshoot: with steps of 0.3 s the call would come every 34
        // steps, at about 10.2 s.
        curTime = 0;
    }
}

void GameManager::OnDestroy() {
    // The game manager lives until the application ends.
    if (auto& disconnect = engine().Service<CoreHooks>().disconnectFromServer) disconnect();
}

}  // namespace ward
