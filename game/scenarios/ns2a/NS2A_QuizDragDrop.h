#pragma once
// Drag the right items into the drop area. Each right item turns green and stays; the first
// wrong item asks to try again, the second ends the exercise. 10 less 5 per wrong item. Behind
// the verdict gate: once the right-answer or the final wrong line plays, drops are ignored.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class GameObject;
class Grid;
class OperationRegistry;
}  // namespace engine

namespace ward {

class NS2A_QuizDragDrop : public engine::Component {
public:
    static constexpr const char* kExercise = "NS2A_QuizDragDrop";

    std::vector<int> correctIdxs;
    engine::Handle<engine::GameObject> dropArea;
    engine::Handle<engine::Grid> grid;
    int correctCount = 0;
    int attempt = 0;
    std::vector<bool> isDragged;

    void Show();
    void OnItmDrop(engine::GameObject* dropItm, engine::GameObject* dragItm);
    bool EvalAns(int curIdx) const;
    void EvalAction();
    void ActionDone();
    void OnWrongDialogDismiss();
    // What this exercise earned: 10 less 5 per wrong item, not below 0.
    int EvalScore() const;
    // The distinct right items that are items of the grid.
    int RightItems() const;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Handle<engine::GameObject>> items_;  // the grid's children when created
    VerdictGate gate_;
    bool ended_ = false;
};

}  // namespace ward
