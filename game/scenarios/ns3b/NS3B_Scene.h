#pragma once
// The fracture scene "NS3B" on the scenario kit, and the registration of its content.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS3BScene(engine::Scene& scene);
// The scene, its graph, its operations and the fields of its exercise document.
void RegisterNS3BContent(engine::Engine& engine);

}  // namespace ward
