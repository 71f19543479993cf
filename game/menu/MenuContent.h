#pragma once
// What the menu puts into an engine: the scene "Menu" (sign-in, name entry, scenario
// selection, the update panel and the places of the lobby, score log and top ten) and the
// graph-callable operations of its panels.
#include <memory>

namespace engine {
class Atlas;
class Engine;
class Scene;
}  // namespace engine

namespace ward {

void RegisterMenuContent(engine::Engine& engine);
// The scene builder registered as "Menu".
void BuildMenuScene(engine::Scene& scene);

// The menu's own sprites (content "art/MenuAtlas"); null (logged once) when missing.
std::shared_ptr<const engine::Atlas> MenuAtlas(engine::Engine& engine);

}  // namespace ward
