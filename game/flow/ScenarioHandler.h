#pragma once
// Shows one of the scene's story sections, for a new game or a resumed one.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class ScenarioHandler : public engine::Component {
public:
    // Section n (counted from 1) is entry n - 1.
    std::vector<engine::Handle<engine::GameObject>> scenarioList;

    void StartNewGame();
    void ResumeGame(int currentScenario);

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
};

}  // namespace ward
