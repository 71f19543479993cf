#pragma once
// What the peptic ulcer scenario offers the rest of the game so far: its components'
// graph-callable operations and the two card templates of its answer-matching exercise.
namespace engine {
class Engine;
}

namespace ward {

void RegisterNS2AParts(engine::Engine& engine);

}  // namespace ward
