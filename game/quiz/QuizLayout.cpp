#include "game/quiz/QuizLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollView.h"

namespace ward {

void QuizLayout::ScrollToStart(engine::ScrollView* view, engine::Vec2 offset) {
    if (!view) return;
    if (engine::Panel* panel = view->panel()) panel->SetClipOffset(offset);
    view->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace ward
