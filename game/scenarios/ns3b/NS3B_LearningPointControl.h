#pragma once
// The fracture scenario's learning point: the shared panel under the scenario's name.
#include "game/quiz/LearningPointControl.h"

namespace ward {

class NS3B_LearningPointControl : public LearningPointControl {
public:
    static void RegisterOperations(engine::OperationRegistry& registry) {
        RegisterAs<NS3B_LearningPointControl>(registry, "NS3B_LearningPointControl");
    }
};

}  // namespace ward
