#pragma once
// The second swab stroke: one straight stroke down and to the right, every touch within about
// 18 degrees (a dot product of 0.95) of (0.65, -1) as seen from where it started. No minimum
// length. Unscored; ends with ActionDone once the closing line is dismissed.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/quiz/SpriteEventListener.h"
#include "game/scenarios/ns2b/NS2B_WoundStroke.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_QuizCleanWoundDiagonal : public engine::Component {
public:
    static constexpr float kMinDot = 0.95f;

    engine::Handle<SpriteEventListener> spriteListener;
    engine::Vec2 startPt;
    engine::Vec2 curDir;
    engine::Vec2 GESTURE_DIR;
    bool success = false;
    int attempt = 0;

    void OnSpriteDragStart(engine::GameObject* sprite, engine::Vec2 touch);
    void OnSpriteDrag(engine::GameObject* sprite, engine::Vec2 touch, engine::Vec2 delta);
    void OnSpriteDragEnd(engine::GameObject* sprite, engine::Vec2 touch);
    void OnCorrectDialogDismiss();
    void OnWrongDialogDismiss();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void End();
    void quizDone();

    TwoTryVerdicts verdicts_;
    bool dragging_ = false;
};

}  // namespace ward
