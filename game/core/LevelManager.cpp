/*
 * Tracks which scene the game is in and moves it to another. Initialize takes the scene from the
 * engine; after that LoadScene sets it at once, so it can run ahead of the engine while a load is
 * in progress. LoadScene does not consult WhyCannotLoad, so a caller that wants to refuse a
 * scenario must ask first.
 */
#include "game/core/LevelManager.h"

#include "engine/Engine.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/CoreHooks.h"
#include "game/core/ManagerCenter.h"

namespace ward {

void LevelManager::Initialize() {
    engine::Engine* e = ManagerCenter::currentEngine();
    std::string active = e ? e->scenes().ActiveScene().name() : std::string("Menu");
    if (auto scene = TryParseEnum<Enums::Scene>(active)) {
        _currentScene = *scene;
    } else {
        // Every scene that runs the game is named after a scene value; anything else is a
        // set-up fault, reported and taken as the menu.
        engine::Log::Error("level manager: the active scene \"{}\" is not a game scene; taking it as Menu", active);
        _currentScene = Enums::Scene::Menu;
    }
}

void LevelManager::LoadScene(Enums::Scene scene) {
    engine::Engine* e = ManagerCenter::currentEngine();
    if (e) {
        if (auto& clear = e->Service<CoreHooks>().clearPanels) clear();
    }
    // Must precede LoadSceneConfig below, which builds the document names from currentScene().
    _currentScene = scene;
    if (e) e->scenes().LoadSceneAsync(ToString(scene));
    if (GameManager* gm = ManagerCenter::gameManager()) gm->LoadSceneConfig();
}

std::string LevelManager::WhyCannotLoad(Enums::Scene scene) const {
    engine::Engine* e = ManagerCenter::currentEngine();
    std::string name = ToString(scene);
    if (!e) return "no engine is running";
    if (!e->scenes().IsRegistered(name)) return "this build has no scene " + name;
    auto& graphs = e->Service<SceneGraphs>().byScene;
    auto it = graphs.find(name);
    // A registered scene with no declared graph counts as loadable. Otherwise the graph is loaded
    // just to learn whether it can be, and the result is dropped.
    if (it != graphs.end() && !engine::GraphLoader::Load(*e, it->second))
        return "its graph " + it->second + " does not load (the lines above say why)";
    return {};
}

}  // namespace ward
