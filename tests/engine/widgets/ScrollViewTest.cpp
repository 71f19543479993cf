#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"

using namespace engine;

namespace {

// A 200 × 200 region at the screen centre over five 100-high rows: content from y 100 down to -400.
class ScrollViewTest : public wardtest::UITest {
protected:
    GameObject* view = nullptr;
    Panel* panel = nullptr;
    ScrollView* scroll = nullptr;
    ScrollBar* bar = nullptr;
    void SetUp() override {
        UITest::SetUp();
        view = Object("View");
        panel = view->AddComponent<Panel>();
        panel->SetClipping(Panel::Clipping::Clip);
        panel->SetClipRegion({0, 0}, {200, 200});
        scroll = view->AddComponent<ScrollView>();
        for (int i = 0; i < 5; ++i) {
            Sprite* row = Make<Sprite>("Row" + std::to_string(i), view, {0, 50.0f - 100.0f * i}, {200, 100});
            row->gameObject().AddComponent<Button>();
        }
        Sprite* track = Make<Sprite>("Bar", nullptr, {150, 0}, {20, 200});
        Sprite* thumb = Make<Sprite>("Thumb", &track->gameObject(), {0, 0}, {20, 20});
        bar = track->gameObject().AddComponent<ScrollBar>();
        bar->direction = Slider::Direction::Vertical;
        bar->foreground = thumb;
        scroll->verticalScrollBar = bar;
        Frames(1);
    }
    float Offset() { return view->transform().localPosition().y; }
    std::string RowAt(Vec2 p) {
        GameObject* g = HitAt(p);
        return g ? g->name() : "-";
    }
};

TEST_F(ScrollViewTest, DraggingScrollsTheContentUnderAFixedRegion) {
    EXPECT_FLOAT_EQ(bar->barSize(), 0.4f);
    EXPECT_EQ(RowAt({0, 50}), "Row0");
    Drag({0, -50}, {0, 100});
    EXPECT_FLOAT_EQ(Offset(), 150);
    EXPECT_EQ(panel->clipOffset(), (Vec2{0, -150}));
    EXPECT_EQ(panel->WorldClipRect(), (Rect{-100, -100, 100, 100}));
    EXPECT_EQ(RowAt({0, 75}), "Row1");  // centre 50 - 100 + 150 = 100
    EXPECT_EQ(RowAt({0, 0}), "Row2");
    EXPECT_EQ(RowAt({0, -60}), "Row3");
    EXPECT_EQ(RowAt({0, 150}), "-");      // Row0 is above the region now: not tappable
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5);
    // Momentum is off: the content stays where the drag ended.
    Frames(30);
    EXPECT_FLOAT_EQ(Offset(), 150);
    // Only vertical movement for a vertical view.
    Drag({0, 0}, {80, 0});
    EXPECT_FLOAT_EQ(view->transform().localPosition().x, 0);
}

TEST_F(ScrollViewTest, ResetPositionGoesBackToTheStart) {
    scroll->Scroll({0, 240});
    scroll->ResetPosition();
    EXPECT_FLOAT_EQ(Offset(), 0);
    EXPECT_EQ(panel->FinalClipRect(), (Rect{-100, -100, 100, 100}));
    EXPECT_FLOAT_EQ(scroll->dragAmount().y, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    // A panel that had its offset set by hand goes back the same way.
    panel->SetClipOffset({0, -62});
    scroll->ResetPosition();
    EXPECT_EQ(panel->FinalClipRect().yMax, 100);
}

TEST_F(ScrollViewTest, ContentDraggedPastAnEndSpringsBack) {
    // Pulls the top of the content 120 below the top of the region; the spring starts in the
    // frame of the release and takes several frames.
    Drag({0, 0}, {0, -120});
    EXPECT_GT(Offset(), -120);
    EXPECT_LT(Offset(), -60);
    Frames(60);
    EXPECT_FLOAT_EQ(Offset(), 0);
    EXPECT_FALSE(scroll->isSpringing());
    // Past the bottom end it stops at the last row.
    Drag({0, 0}, {0, 400});
    Frames(60);
    EXPECT_FLOAT_EQ(Offset(), 300);
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(ScrollViewTest, MovingTheBarScrollsTheContent) {
    bar->SetValue(1);
    EXPECT_FLOAT_EQ(Offset(), 300);
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Offset(), 150);
}

// The wheel scrolls the list under the pointer, also between its rows; the arrow keys scroll
// the list under the pointer while no field is being typed into; both stop at the ends.
TEST_F(ScrollViewTest, WheelAndArrowKeysScrollTheListUnderThePointer) {
    scroll->scrollStep = 50;
    auto wheel = [&](Vec2 at, float notches) {
        InputEvent e;
        e.type = InputEvent::Type::Scroll;
        e.position = Screen(at);
        e.scroll = {0, notches};
        engine.input().Queue(e);
        Frames(1);
    };
    wheel({0, 0}, -1);  // towards the user: further down the list
    EXPECT_FLOAT_EQ(Offset(), 50);
    wheel({0, 0}, -10);
    EXPECT_FLOAT_EQ(Offset(), 300);  // the end
    EXPECT_NEAR(bar->value(), 1, 1e-5);
    wheel({400, 0}, 1);  // not over the list: nothing
    EXPECT_FLOAT_EQ(Offset(), 300);
    Press({0, 0}, InputEvent::Type::PointerMove);  // the pointer back over the list
    Frames(1);
    engine.input().QueueKeyPress(Key::Up);
    Frames(1);
    EXPECT_FLOAT_EQ(Offset(), 250);
    wheel({0, 0}, 10);
    EXPECT_FLOAT_EQ(Offset(), 0);  // the start
}

// With hideBarsIfFits the bar shows only while the content is longer than the region.
TEST_F(ScrollViewTest, TheBarHidesWhileTheContentFits) {
    scroll->hideBarsIfFits = true;
    view->SetActive(false);
    view->SetActive(true);
    Frames(2);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    for (int i = 1; i < 5; ++i) engine.Destroy(view->Find("Row" + std::to_string(i)));
    Frames(1);
    view->SetActive(false);
    view->SetActive(true);
    Frames(2);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_FALSE(scroll->ScrollSteps(1));  // nothing to scroll
}

}  // namespace
