/*
 * Runs tweens on live widgets by stepping engine time and checks values part way, at the end and
 * after it. Begin attaches the tween and RunFor moves it on, so callbacks must be bound before
 * time runs.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TweenHeight.h"
#include "engine/widgets/TweenWidth.h"

using namespace engine;
using wardtest::Counter;

namespace {

class WidgetTweenTest : public wardtest::UITest {};

TEST_F(WidgetTweenTest, TweensDriveWidgetsAndPanelsAndRunFinishCallbacksOnce) {
    GameObject* banner = Object("Banner");
    auto* panel = banner->AddComponent<Panel>();
    Label* text = Make<Label>("Text", banner);
    auto* done = banner->AddComponent<Counter>();

    auto* fade = TweenAlpha::Begin(*banner, 0.5f, 0.0f);  // the panel is the banner's colour target
    fade->AddOnFinished(Callback::Of(done, &Counter::Hit));
    TweenColor::Begin(text->gameObject(), 0.5f, Color{1, 0, 0, 1});
    TweenWidth::Begin(text->gameObject(), 0.5f, 300);
    TweenHeight::Begin(text->gameObject(), 0.5f, 50);
    // Half of the 0.5 s has passed: the width is near 100 + (300 - 100) / 2 = 200, and the label's
    // final alpha follows the panel's 0.5 although its own colour is opaque. The tolerances absorb
    // frame stepping.
    engine.RunFor(0.25f);
    EXPECT_NEAR(panel->alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(text->finalAlpha(), 0.5f, 0.05f);
    EXPECT_NEAR(text->width(), 200, 10);
    EXPECT_EQ(done->hits, 0);
    engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_EQ(text->color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(text->width(), 300);
    EXPECT_FLOAT_EQ(text->height(), 50);
    EXPECT_EQ(done->hits, 1);
    EXPECT_FALSE(text->IsVisible());
    // Time beyond the end must not fire the callback again.
    engine.RunFor(0.5f);
    EXPECT_EQ(done->hits, 1);
}

TEST_F(WidgetTweenTest, AnchoredWidgetsFollowATweenedSize) {
    Sprite* back = Make<Sprite>("Back", nullptr, {0, 0}, {100, 100});
    Sprite* inner = Make<Sprite>("Inner", &back->gameObject());
    inner->SetAnchor(&back->gameObject(), 10, 10, -10, -10);
    auto* slide = TweenPosition::Begin(back->gameObject(), 0.2f, Vec3{100, 0, 0});
    TweenWidth::Begin(back->gameObject(), 0.2f, 200);
    auto* done = back->gameObject().AddComponent<Counter>();
    slide->SetOnFinished(Callback::Of(done, &Counter::Hit));
    engine.RunFor(0.3f);
    EXPECT_EQ(done->hits, 1);
    // The back is now centred at x 100 and 200 wide, so it spans 0 to 200 and -50 to 50; insets of
    // 10 give this rectangle.
    EXPECT_EQ(inner->worldRect(), (Rect{10, -40, 190, 40}));
}

}  // namespace
