#pragma once
// The first swab stroke: one full circle around the wound, clockwise as the student sees it,
// never turning back behind where it started and never closer than 20 pixels to the wound's
// centre. Going around more than once is fine; size and speed do not matter. Unscored; ends
// with SceneEventDone once the closing line is dismissed.
//
// The circle's centre is the wound where it is on screen when the stroke starts, the same
// point every touch is measured from, so a resize or a moved panel does not skew the angle.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Sprite.h"
#include "game/quiz/SpriteEventListener.h"
#include "game/scenarios/ns2b/NS2B_WoundStroke.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS2B_QuizCleanWoundCircular : public engine::Component {
public:
    static constexpr float kMinDistance = 20;  // pixels from the wound's centre
    static constexpr float kFullTurn = 360;    // degrees

    engine::Handle<engine::Sprite> refSprite;
    engine::Handle<SpriteEventListener> spriteListener;
    engine::Vec2 refPt;
    engine::Vec2 startDir;
    engine::Vec2 curDir;
    float curD = 0;
    float prevAng = 0;
    float angTotal = 0;
    bool success = false;
    int attempt = 0;

    // Touches as the listener reports them (pixels, top left, y down).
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
    void Evaluate(engine::Vec2 p);
    void End();

    TwoTryVerdicts verdicts_;
    bool dragging_ = false;
};

}  // namespace ward
