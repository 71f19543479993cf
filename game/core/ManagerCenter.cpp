#include "game/core/ManagerCenter.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/multiplayer/NetworkManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/UIManager.h"

namespace ward {
namespace {

struct Slots {
    engine::Handle<GameManager> gameManager;
    engine::Handle<ScenarioFlowManager> flowManager;
    std::unique_ptr<LevelManager> levelManager;
    std::unique_ptr<NetworkManager> networkManager;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<ControllerManager> controllerManager;
    std::unique_ptr<UIManager> uiManager;
};

Slots& S() {
    static Slots slots;
    return slots;
}

template <class T>
concept HasInitialize = requires(T& t) { t.Initialize(); };

}  // namespace

template <class T>
T& ManagerCenter::GetManager(std::unique_ptr<T>& slot) {
    if (!slot) {
        slot = std::make_unique<T>();
        if constexpr (HasInitialize<T>) slot->Initialize();
    }
    return *slot;
}

GameManager* ManagerCenter::gameManager() {
    Slots& s = S();
    if (s.gameManager) return s.gameManager.Get();
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    engine::GameObject* go = e->scenes().Find("GameManager");
    if (!go) go = e->Instantiate(Constants::ResourcePath::GameManager);
    GameManager* gm = go ? go->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        engine::Log::Error("no GameManager component on the game-manager object or its template");
        return nullptr;
    }
    go->SetName("GameManager");
    s.gameManager = gm;
    return gm;
}

ScenarioFlowManager* ManagerCenter::flowManager() {
    Slots& s = S();
    if (s.flowManager) return s.flowManager.Get();
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    engine::GameObject* go = e->scenes().Find("ScenarioFlowManager");
    ScenarioFlowManager* fm = go ? go->GetComponent<ScenarioFlowManager>() : nullptr;
    if (!fm) {
        go = e->CreateObject("ScenarioFlowManager");
        fm = go->AddComponent<ScenarioFlowManager>();
    }
    s.flowManager = fm;
    return fm;
}

LevelManager& ManagerCenter::levelManager() { return GetManager(S().levelManager); }
NetworkManager& ManagerCenter::networkManager() { return GetManager(S().networkManager); }
SoundManager& ManagerCenter::soundManager() { return GetManager(S().soundManager); }

ControllerManager& ManagerCenter::controllerManager() { return GetManager(S().controllerManager); }
UIManager& ManagerCenter::uiManager() { return GetManager(S().uiManager); }

void ManagerCenter::Install(std::unique_ptr<NetworkManager> network) {
    S().networkManager = std::move(network);
    if (S().networkManager) S().networkManager->Initialize();
}

void ManagerCenter::Reset() { S() = Slots{}; }

}  // namespace ward
