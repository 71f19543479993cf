#include "game/GameContent.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/effects/EffectsOperations.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/flow/ScenarioHandler.h"
#include "game/flow/SceneHandler.h"
#include "game/quiz/QuizContent.h"
#include "game/ui/UIContent.h"

namespace ward {

void RegisterGameContent(engine::Engine& engine) {
    engine.templates().Register(std::string(Constants::ResourcePath::GameManager),
                                [](engine::GameObject& root) { root.AddComponent<GameManager>(); });
    // The shared ward surroundings; the scenarios fill it in.
    engine.scenes().Register("SceneWardBase", [](engine::Scene& scene) { scene.CreateObject("Ward"); });
    // Until the menu's own panels land: an empty menu with a UI root, so panels can show.
    if (!engine.scenes().IsRegistered("Menu"))
        engine.scenes().Register("Menu", [](engine::Scene& scene) { scene.CreateObject("UIRoot")->AddComponent<engine::UIRoot>(); });

    auto& ops = engine.Service<engine::OperationRegistry>();
    ops.Type<GameManager>("GameManager")
        .Op("StartBasicUI", &GameManager::StartBasicUI)
        .Op("LoadSceneConfig", &GameManager::LoadSceneConfig)
        .Op("FinalizeGame", &GameManager::FinalizeGame);
    ScenarioFlowManager::RegisterOperations(ops);
    SceneHandler::RegisterOperations(ops);
    ScenarioHandler::RegisterOperations(ops);
    RegisterEffectsOperations(ops);
    RegisterUIContent(engine);
    RegisterQuizContent(engine);
}

}  // namespace ward
