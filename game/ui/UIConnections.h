#pragma once
// The ui layer's part in the layers before it: the managers it provides to the locator and
// the hooks of the core and flow layers it answers.
namespace engine {
class Engine;
}

namespace ward {

void RegisterUIConnections(engine::Engine& engine);

}  // namespace ward
