// The app with a small two-player storyline standing in for the scenes of NS5A and NS5B, so
// the pair runner (scripts/playthrough --pair) is proven on two real apps, a real room server
// and a real courseware server without depending on either scenario. Everything else is the
// app as it ships: the menu, the lobby, the partner window, the summary and the record file.
#include <fstream>
#include <sstream>

#include "apps/wardsim/AppContent.h"
#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameSceneBootstrapper.h"
#include "game/flow/ScenarioHandler.h"

namespace {

void BuildPairDemo(engine::Scene& scene) {
    engine::Engine& e = scene.engine();
    engine::GameObject* ui = scene.CreateObject("UIRoot");
    auto* fit = ui->AddComponent<engine::UIRoot>();
    fit->fitWidth = true;
    fit->fitHeight = true;
    engine::GameObject* window = e.Instantiate("Prefabs/MultiPlayMsg", ui);

    engine::GameObject* init = scene.CreateObject("SceneInitializer");
    init->SetTag("SceneInitializer");
    auto* sections = init->AddComponent<ward::ScenarioHandler>();
    sections->scenarioList.push_back(scene.CreateObject("Section1"));
    // The graph is read from beside this file: content paths stay inside the content folder.
    std::ifstream in(PAIRDEMO_GRAPH, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto* fsm = init->AddComponent<engine::StateMachine>();
    engine::GraphLoader loader(&e.Service<engine::GlobalVariables>());
    fsm->SetGraph(loader.Parse(text.str(), PAIRDEMO_GRAPH));
    fsm->DeclareVariable("msg", engine::Value(window));
    scene.CreateObject("GameSceneBootstrapper")->AddComponent<ward::GameSceneBootstrapper>();
}

const bool registered = [] {
    wardsim::AddAppContent([](engine::Engine& e) {
        for (const char* id : {"NS5A", "NS5B"}) {
            e.scenes().Register(id, BuildPairDemo);
            e.Service<ward::SceneGraphs>().byScene.erase(id);  // the real scene's graph is not this one
        }
    });
    return true;
}();

}  // namespace
