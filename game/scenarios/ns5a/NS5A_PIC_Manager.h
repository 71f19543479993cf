#pragma once
// The ordering exercise: the student taps the item pictures in the order they should happen
// (each tap shows its line; a picked item turns green). Once every item is picked the order is
// judged: a try of the exercise the graph named (ShowOrdering), scored by the try rule, and
// CorrectAnswer or WrongAnswer to the graph; the selection then starts empty again.
// NS5A_PICSLC is one item: its Click picks its index.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Grid.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_PIC_Manager : public engine::Component {
public:
    static constexpr const char* kNoLine = "No string found!";

    engine::Handle<engine::Grid> grid;
    std::vector<std::string> PICSLC_msg;
    std::vector<int> answers;

    void ShowOrdering(std::string exercise);
    void SelectItem(int index);
    void Eval();
    void ClearSelection();
    void CheckChance();

    int itemCount() const;
    const std::vector<int>& order() const { return selected_indexes; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Size();
    void Paint(int index, bool picked);

    std::vector<bool> selected;
    std::vector<int> selected_indexes;
    int sequence = 0;
    int points = 10;
    std::string exercise_;
    VerdictGate gate_;
};

class NS5A_PICSLC : public engine::Component {
public:
    engine::Handle<NS5A_PIC_Manager> pic_mgr;
    int index = 0;

    void Click();

    static void RegisterOperations(engine::OperationRegistry& registry);
};

}  // namespace ward
