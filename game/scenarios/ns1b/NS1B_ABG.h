#pragma once
// The blood-gas button: shows the arterial blood gas result; closing it moves the story on.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS1B_ABG : public engine::Component {
public:
    // One gas: pH, pCO2 and HCO3 agree by Henderson-Hasselbalch, PaO2 and SaO2 by the
    // dissociation curve. The content tests hold the case note and the quizzes to it.
    static constexpr double kPH = 7.48, kPCO2 = 46, kHCO3 = 33, kPaO2 = 56, kSaO2 = 88;
    static std::string Text();

    void OnClick_ABG();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
