#pragma once
// Everything the game puts into an engine: templates, scenes and graph-callable operations.
namespace engine {
class Engine;
}

namespace ward {

void RegisterGameContent(engine::Engine& engine);

}  // namespace ward
