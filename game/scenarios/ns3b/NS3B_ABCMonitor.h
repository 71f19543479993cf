#pragma once
// The bedside monitor's button: reading the observations moves the story on. Shown, it puts
// her readings on the bedside monitor (the same numbers as the nurse reads out).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class BedsideMonitor;

class NS3B_ABCMonitor : public engine::Component {
public:
    engine::Handle<BedsideMonitor> monitor;
    std::string bloodPressure, pulse, spo2;

    void OnClick_EGC();

protected:
    void OnEnable() override;

public:

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
