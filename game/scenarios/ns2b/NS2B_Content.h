#pragma once
// The appendicitis scenario's pieces that are finished: their graph-callable operations.
// The scene itself ("NS2B") is registered for the menu only once its storyline reaches the
// summary; until then no tile can open it.
namespace engine {
class Engine;
}

namespace ward {

void RegisterNS2BContent(engine::Engine& engine);

}  // namespace ward
