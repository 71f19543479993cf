#pragma once
// The shared ward surroundings every scenario scene adds on top of itself.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildSceneWardBase(engine::Scene& scene);
// The scene "SceneWardBase" and the operations of the ward's components.
void RegisterWardContent(engine::Engine& engine);

}  // namespace ward
