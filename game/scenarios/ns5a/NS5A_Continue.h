#pragma once
// A Continue button that sends the graph the event it was set up with.
#include "engine/scene/Component.h"
#include "game/core/Enums.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_Continue : public engine::Component {
public:
    Enums::FlowEvent eventToSend = Enums::FlowEvent::NextAction;

    void OnClick();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
