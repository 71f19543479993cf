#pragma once
// Shows one of the scene's rhythm strips (sprites of the scene atlas, drawn by the rhythm
// generator) in a window the student closes.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Sprite.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_RhythmControl : public engine::Component {
public:
    std::vector<std::string> rhythm;
    engine::Handle<engine::Sprite> displayRhythm;

    // Strip `numOfRhythm` (from 0); one the list lacks shows nothing, with a log line.
    void ChooseRhythm(int numOfRhythm);
    void OnClick_Close();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
