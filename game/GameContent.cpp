/*
 * Fills one engine with the game's content in a single pass. It first connects the services and
 * hooks that lower layers call upward through, then registers the ward, scenario, menu and
 * multiplayer content, and finally the operations that graphs call by name together with the UI,
 * quiz and records content. Everything is attached to the engine passed in, except the
 * ManagerCenter providers, which are set through static calls.
 */
#include "game/GameContent.h"

#include "engine/Engine.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/UIRoot.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerCenter.h"
#include "game/effects/EffectsOperations.h"
#include "game/effects/SoundManager.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/flow/ScenarioHandler.h"
#include "game/flow/SceneHandler.h"
#include "game/menu/MenuContent.h"
#include "game/multiplayer/MultiplayerContent.h"
#include "game/quiz/QuizContent.h"
#include "game/scenarios/ns1a/NS1A_Scene.h"
#include "game/scenarios/ns3a/NS3A_Scene.h"
#include "game/scenarios/ns3b/NS3B_Scene.h"
#include "game/scenarios/ns5a/NS5A_Scene.h"
#include "game/scenarios/ns1b/NS1B_Scene.h"
#include "game/scenarios/ns2a/NS2A_Scene.h"
#include "game/scenarios/ns2b/NS2B_Content.h"
#include "game/scenarios/ns5b/NS5B_Scene.h"
#include "game/records/RecordsContent.h"
#include "game/ui/UIConnections.h"
#include "game/ui/UIContent.h"
#include "game/ward/SceneWardBase.h"

namespace ward {

void RegisterGameContent(engine::Engine& engine) {
    // What the locator and the lower layers' hooks reach in the layers above them.
    ManagerCenter::ProvideFlowManager<ScenarioFlowManager>(&ScenarioFlowManager::FindOrMake);
    // No factory is passed here, unlike the flow manager above, which hands over FindOrMake as a
    // function to be called later.
    ManagerCenter::Provide<SoundManager>();
    RegisterUIConnections(engine);
    RegisterRecordsConnections(engine);
    RegisterMultiplayerConnections(engine);

    // Only the recipe is stored under this path; the GameManager component is added when the
    // callback runs on a root object.
    engine.templates().Register(std::string(Constants::ResourcePath::GameManager),
                                [](engine::GameObject& root) { root.AddComponent<GameManager>(); });
    RegisterWardContent(engine);
    RegisterNS1AContent(engine);
    RegisterNS3BContent(engine);
    // Operations and exercise fields only: the scene goes on the menu with its storyline.
    RegisterNS3AContent(engine);
    RegisterNS1BContent(engine);
    RegisterNS2AContent(engine);
    RegisterNS2BContent(engine);
    RegisterNS5AContent(engine);
    // NS5A and NS5B register their scene in a separate call, so adding content alone for a
    // scenario like these does not register its scene.
    RegisterNS5AScene(engine);
    RegisterNS5BContent(engine);
    RegisterNS5BScene(engine);
    RegisterMenuContent(engine);
    RegisterMultiplayerContent(engine);

    auto& ops = engine.Service<engine::OperationRegistry>();
    // The strings are the names operations are registered under and are independent of the C++
    // identifiers: renaming a method leaves its string as it was, while changing a string breaks
    // graphs that use the old one.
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
    RegisterRecordsContent(engine);
}

}  // namespace ward
