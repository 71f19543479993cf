#pragma once
// The lupus scene "NS1B": the ward scaffold with the patient sitting up on a raised bed, the
// picture, assessment and hotspot exercises, the blood-gas button and the scene handler.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS1BScene(engine::Scene& scene);
// The scene, its graph, the operations the graph calls and the fields of its exercise document.
void RegisterNS1BContent(engine::Engine& engine);

}  // namespace ward
