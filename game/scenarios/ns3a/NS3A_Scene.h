#pragma once
// The diabetes scene "NS3A" on the scenario kit, and the registration of its content.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS3AScene(engine::Scene& scene);
// The scene, its graph, its operations and the fields of its exercise document.
void RegisterNS3AContent(engine::Engine& engine);

}  // namespace ward
