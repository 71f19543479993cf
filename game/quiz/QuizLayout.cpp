/*
 * Does the measuring and placing behind the quiz panels' scrolling text. The functions keep no
 * state of their own, but RowHeight and ShrinksReadably each switch the label to a different
 * overflow mode, so whichever ran last on a label decides how it draws.
 */
#include "game/quiz/QuizLayout.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIContent.h"

namespace ward {

void QuizLayout::ScrollToStart(engine::ScrollView* view, engine::Vec2 offset) {
    if (!view) return;
    // Setting the drag amount it already has stops a spring still running from the last drag,
    // which would otherwise carry the list on after it was put back.
    engine::Vec2 now = view->dragAmount();
    view->SetDragAmount(now.x, now.y, false);
    // Offset and position are written after the drag amount, so they override anything that call
    // moved.
    if (engine::Panel* panel = view->panel()) panel->SetClipOffset(offset);
    view->transform().SetLocalPosition({0, 0, 0});
}

float QuizLayout::RowHeight(engine::Label& label, const std::string& text, float textWidth, float minHeight, float padding) {
    label.SetOverflow(engine::Label::Overflow::ClampContent);
    auto lines = static_cast<int>(label.WrapText(text, textWidth).size());
    // With minHeight 70 and padding 10, text 45 high gives max(70, 65) = 70, and text 90 high
    // gives 110.
    return std::max(minHeight, label.LinesHeight(lines) + 2 * padding);
}

bool QuizLayout::ShrinksReadably(engine::Label& label, engine::Vec2 size) {
    label.SetOverflow(engine::Label::Overflow::ShrinkContent);
    label.SetSize(size.x, size.y);
    label.ProcessText();
    float least = label.engine().Service<engine::UISystem>().minTextPixels;
    engine::UIRoot* root = label.root();
    // The minimum is scaled to the units of the font size: 12 pixels at an adjustment of 1.5 ask
    // for size 18.
    if (least > 0 && root) least *= root->pixelSizeAdjustment();
    else least = 0;
    // The small tolerance keeps float rounding from failing a size that equals the minimum.
    return !label.clipped() && static_cast<float>(label.finalFontSize()) + 0.01f >= least;
}

void QuizLayout::AddScrollBar(engine::ScrollView& view, engine::GameObject& parent, engine::Vec2 at, float height) {
    PanelBuilder ui(parent, UIAtlas(parent.engine()));
    engine::Sprite* track = ui.AddSprite("ScrollBar", "scrollbar_track", {16, height}, 4, &parent, at);
    auto* bar = track->gameObject().AddComponent<engine::ScrollBar>();
    bar->direction = engine::Slider::Direction::Vertical;
    bar->foreground = ui.AddSprite("Thumb", "scrollbar_thumb", {16, height}, 5, &track->gameObject());
    view.verticalScrollBar = bar;
    view.hideBarsIfFits = true;
}

}  // namespace ward
