#pragma once
// The bedside monitor's button: reading the observations moves the story on.
#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS3B_ABCMonitor : public engine::Component {
public:
    void OnClick_EGC();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
