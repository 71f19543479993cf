#include "game/quiz/QuizLayout.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/ui/UIContent.h"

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

float QuizLayout::RowHeight(engine::Label& label, const std::string& text, float textWidth, float minHeight, float padding) {
    label.SetOverflow(engine::Label::Overflow::ClampContent);
    auto lines = static_cast<int>(label.WrapText(text, textWidth).size());
    return std::max(minHeight, label.LinesHeight(lines) + 2 * padding);
}

void QuizLayout::AddScrollBar(engine::ScrollView& view, engine::GameObject& parent, engine::Vec2 at, float height) {
    engine::Engine& e = parent.engine();
    auto atlas = UIAtlas(e);
    engine::GameObject* trackObject = e.CreateObject("ScrollBar", &parent);
    trackObject->transform().SetLocalPosition({at.x, at.y, 0});
    auto* track = trackObject->AddComponent<engine::Sprite>();
    track->SetAtlas(atlas);
    track->SetSpriteName("scrollbar_track");
    track->SetSize(16, height);
    track->SetDepth(4);
    auto* bar = trackObject->AddComponent<engine::ScrollBar>();
    bar->direction = engine::Slider::Direction::Vertical;
    engine::GameObject* thumbObject = e.CreateObject("Thumb", trackObject);
    auto* thumb = thumbObject->AddComponent<engine::Sprite>();
    thumb->SetAtlas(atlas);
    thumb->SetSpriteName("scrollbar_thumb");
    thumb->SetSize(16, height);
    thumb->SetDepth(5);
    bar->foreground = thumb;
    view.verticalScrollBar = bar;
    view.hideBarsIfFits = true;
}

}  // namespace ward
