#pragma once
// What the app puts into an engine before the first frame: scenes, templates, operations.
#include <string>

namespace engine {
class Engine;
}

namespace wardsim {

void RegisterAppContent(engine::Engine& engine);
// The scene the game starts in; empty while the game has none registered.
std::string FirstScene();

}  // namespace wardsim
