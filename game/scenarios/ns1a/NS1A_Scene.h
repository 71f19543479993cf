#pragma once
// The asthma scenario's scene "NS1A": its patient, beds, nurse and doctor at bed space 1 of the
// shared ward, its waypoints, its exercises and the object that runs its storyline.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void BuildNS1AScene(engine::Scene& scene);
// The scene "NS1A" and the graph-callable operations of the scenario's components.
void RegisterNS1AContent(engine::Engine& engine);

}  // namespace ward
