#pragma once
// The perioperative and emergency care scene "NS5A", played by two students on two devices.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS5AScene(engine::Scene& scene);
// The operations its graph calls and the fields of its exercise document.
void RegisterNS5AContent(engine::Engine& engine);
// The scene and its graph, for the lobby to open. Kept apart until both devices' playthroughs
// pass; the tests register it themselves.
void RegisterNS5AScene(engine::Engine& engine);

}  // namespace ward
