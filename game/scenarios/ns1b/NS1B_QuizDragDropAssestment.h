#pragma once
// The assessment exercise on a drag-and-drop exploration: the student drops what belongs to
// the assessment; each item's text shows as it is dropped, and the exercise ends when the
// dialog of the last right item is closed. Each wrong item dropped costs 5 points, without a
// floor.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class DragDropDialog;

class NS1B_QuizDragDropAssestment : public engine::Component {
public:
    std::vector<int> correctIdx;
    engine::Handle<DragDropDialog> dragDrop;
    int correctCnt = 0;
    int attemptCnt = 0;

    void OnItmDrop(int itmIdx);
    void OnInfoDialogDismiss();
    void EvalScore();
    // Shows the exploration; what the story calls, offering its 10 points.
    void Show();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int RightItems() const;
    bool ended_ = false;
};

}  // namespace ward
