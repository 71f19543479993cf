#include "game/quiz/QuizLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"

namespace ward {

void QuizLayout::ScrollToStart(engine::ScrollView* view, engine::Vec2 offset) {
    if (!view) return;
    // Setting the drag amount it already has stops a spring still running from the last drag,
    // which would otherwise carry the list on after it was put back.
    engine::Vec2 now = view->dragAmount();
    view->SetDragAmount(now.x, now.y, false);
    if (engine::Panel* panel = view->panel()) panel->SetClipOffset(offset);
    view->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace ward
