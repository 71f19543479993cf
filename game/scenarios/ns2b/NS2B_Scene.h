#pragma once
// The appendicitis scene "NS2B" on the scenario kit, and the registration of its content.
namespace engine {
class Scene;
}

namespace ward {

void BuildNS2BScene(engine::Scene& scene);

}  // namespace ward
