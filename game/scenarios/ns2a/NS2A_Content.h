#pragma once
// The peptic ulcer scenario's parts, registered with its scene (NS2A_Scene): its components'
// graph-callable operations and the two card templates of its answer-matching exercise.
namespace engine {
class Engine;
}

namespace ward {

void RegisterNS2AParts(engine::Engine& engine);

}  // namespace ward
