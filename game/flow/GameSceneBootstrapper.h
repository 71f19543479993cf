#pragma once
// On a scenario scene: before its first frame it publishes the scene's sprite atlas and hands
// the state machine of the object tagged "SceneInitializer" to the flow manager.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Atlas;
}

namespace ward {

class GameSceneBootstrapper : public engine::Component {
public:
    std::shared_ptr<engine::Atlas> sceneAtlas;

protected:
    void Start() override;
};

}  // namespace ward
