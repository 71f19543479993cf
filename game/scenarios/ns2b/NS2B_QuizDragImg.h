#pragma once
// Placing the appendix: the student drags its picture onto the bowel. Within 25 units of the
// target it snaps there (right); farther, it goes back to its start and the two-try rule
// applies. Unscored; ends with ActionDone once the closing line is dismissed.
//
// The place is read at the release, before the item goes back to where the drag started.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/DragDropItem.h"
#include "game/scenarios/ns2b/NS2B_WoundStroke.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_QuizDragImg : public engine::Component {
public:
    static constexpr float kMaxDistance = 25;

    engine::Handle<engine::DragDropItem> appendixItm;
    engine::Vec2 appendixPos;  // the target local position, set on the scene
    engine::Vec2 startPos;
    int attempt = 0;

    void OnDragEnd(engine::GameObject* dropped);
    void OnQuizDone();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnReleasing(engine::DragDropItem* item);
    void OnReleased(engine::DragDropItem* item, engine::GameObject* surface);
    void Place(engine::Vec2 at);

    TwoTryVerdicts verdicts_;
    engine::Vec2 releasedAt_;
    bool placed_ = false;
};

}  // namespace ward
