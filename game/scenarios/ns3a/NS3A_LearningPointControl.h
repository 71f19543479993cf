#pragma once
// The diabetes scenario's learning point: the shared panel under the scenario's name.
#include "game/quiz/LearningPointControl.h"

namespace ward {

class NS3A_LearningPointControl : public LearningPointControl {
public:
    static void RegisterOperations(engine::OperationRegistry& registry) {
        RegisterAs<NS3A_LearningPointControl>(registry, "NS3A_LearningPointControl");
    }
};

}  // namespace ward
