#pragma once
// The shock scene "NS5B" on the scenario kit, and the registration of its content.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS5BScene(engine::Scene& scene);
// The scene's operations, card templates and the fields of its exercise document.
void RegisterNS5BContent(engine::Engine& engine);
// The scene and its graph, so the lobby opens it.
void RegisterNS5BScene(engine::Engine& engine);

}  // namespace ward
