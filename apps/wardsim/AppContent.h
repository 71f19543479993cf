#pragma once
// What the app puts into an engine before the first frame: scenes, templates, operations.
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace wardsim {

void RegisterAppContent(engine::Engine& engine);
// The scene the game starts in; empty while the game has none registered.
std::string FirstScene();
// Content a build of the app adds after the game's own (a test build's stand-in scenes); a
// scene registered here under a game scene's name replaces it.
void AddAppContent(std::function<void(engine::Engine&)> registrar);

}  // namespace wardsim
