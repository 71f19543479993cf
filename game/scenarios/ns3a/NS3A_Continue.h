#pragma once
// The scene's Continue buttons (two, on different panels; they do the same): the button hides
// and the story takes its next step (NextAction), once per showing.
#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS3A_Continue : public engine::Component {
public:
    void OnClick();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

class NS3A_Continue2 : public NS3A_Continue {};

}  // namespace ward
