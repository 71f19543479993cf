#pragma once
// The results button: shows one of its result texts (chosen by the story); closing it moves
// the story on.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2A_ABG : public engine::Component {
public:
    std::vector<std::string> msg;
    int index = 0;

    void setIndex(int i) { index = i; }
    // The text it shows: msg[index], or an empty line (logged) when index names no text.
    std::string Text() const;
    void OnClick_ABG();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
