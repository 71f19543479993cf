#pragma once
// The graph-callable operations of the effect components.
namespace engine {
class OperationRegistry;
}

namespace ward {

void RegisterEffectsOperations(engine::OperationRegistry& registry);

}  // namespace ward
