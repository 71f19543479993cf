#pragma once
// Numbers typed into fields: each answer label's object name is the text expected in it. A
// field takes digits and one point, up to kMaxLength characters; white space around an answer
// does not count against it. Two tries: 10 or 5 of 10; a wrong first try clears the fields.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class Label;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS5B_CusFillInNum : public engine::Component {
public:
    static constexpr int kMaxLength = 6;
    std::vector<engine::Handle<engine::Label>> ans;

    void Show();
    void CheckAns();

    // What the student gave in answer label `i`, trimmed.
    std::string Given(std::size_t i) const;
    static void RegisterOperations(engine::OperationRegistry& registry);

private:
    int chance = 0;
    VerdictGate gate_;
};

}  // namespace ward
