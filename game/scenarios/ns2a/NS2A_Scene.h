#pragma once
// The peptic ulcer scene "NS2A" on the scenario kit, and the registration of its content.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS2AScene(engine::Scene& scene);
// The scene, its graph, its parts' operations and the fields of its exercise document.
void RegisterNS2AContent(engine::Engine& engine);

}  // namespace ward
