#pragma once
// The blood-gas button: pressing it moves the story on to the result.
#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS1A_ABG : public engine::Component {
public:
    void OnClick_ABG();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
