#pragma once
// Shows and hides its own object on a graph's request. Graphs reach a hidden object only
// through an object variable (a path finds shown objects only), so props that come and go
// carry this and are named by a variable.
#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class ObjectVisibility : public engine::Component {
public:
    void Show();
    void Hide();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
