#pragma once
// The diabetes scene "NS3A" on the scenario kit, and the registration of its content.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS3AScene(engine::Scene& scene);
// The operations of the scene's components and the fields of its exercise document.
void RegisterNS3AContent(engine::Engine& engine);
// The scene itself and its graph, for the menu. Not called at start-up until the storyline
// reaches the summary; the tests register it to drive the components in the real scene.
void RegisterNS3AScene(engine::Engine& engine);

}  // namespace ward
