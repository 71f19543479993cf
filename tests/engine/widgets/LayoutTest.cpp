/*
 * Checks where the engine places and sizes UI elements: grid cells, anchored edges, wrapped and
 * shrunk label text, panel alpha and atlas sprites. Most expected values are worked out by hand
 * from round sizes. Direct calls such as Reposition or SetWidth on a label show their result at
 * once, whereas anchors and repositionNow are applied during a frame, so those tests run Frames(1)
 * before they look. LabelTest relies on fixed glyph metrics, which make line breaks a matter of
 * counting characters.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/physics/Camera.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"

using namespace engine;

namespace {

class LayoutTest : public wardtest::UITest {};

TEST_F(LayoutTest, GridRepositionPlacesChildrenInCells) {
    struct Case {
        Grid::Arrangement arrangement;
        int maxPerLine;
        Vec2 pivot;
        std::vector<Vec2> expected;  // five children
    };
    using A = Grid::Arrangement;
    // Cells are 100 by 50 and rows grow downwards. With two per line, a horizontal grid starts a
    // new row at the third child, a vertical one a new column. The last case is the second one
    // centred: its cells span 100 across and 100 down, so each position shifts by (-50, 50), and
    // (0, -100) becomes (-50, -50).
    const std::vector<Case> cases = {
        {A::Horizontal, 0, {0, 1}, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {A::Horizontal, 2, {0, 1}, {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
        {A::Vertical, 2, {0, 1}, {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
        {A::Horizontal, 2, {0.5f, 0.5f}, {{-50, 50}, {50, 50}, {-50, 0}, {50, 0}, {-50, -50}}},
    };
    GameObject* g = Object("Grid");
    auto* grid = g->AddComponent<Grid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    for (int i = 0; i < 5; ++i) Object("c" + std::to_string(i), g);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxPerLine " << c.maxPerLine << " pivot " << c.pivot.x);
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->pivot = c.pivot;
        grid->Reposition();
        for (int i = 0; i < 5; ++i) {
            Vec3 p = g->children()[i]->transform().localPosition();
            EXPECT_EQ((Vec2{p.x, p.y}), c.expected[i]) << "child " << i;
        }
    }
}

TEST_F(LayoutTest, GridSkipsHiddenAndDestroyedChildrenAndSortsByName) {
    GameObject* g = Object("Grid");
    auto* grid = g->AddComponent<Grid>();
    grid->cellWidth = 10;
    for (const char* n : {"b", "c", "a", "d"}) Object(n, g);
    grid->sorting = Grid::Sorting::Alphabetic;
    g->Find("c")->SetActive(false);
    engine.Destroy(g->Find("d"));  // gone at the end of the frame, but already out of the grid
    grid->Reposition();
    // Of b, c, a and d, the hidden and the destroyed child take no cell, so a and b fill the first
    // two in order of name.
    EXPECT_EQ(g->Find("a")->transform().localPosition().x, 0);
    EXPECT_EQ(g->Find("b")->transform().localPosition().x, 10);
    // repositionNow waits for the next Update.
    g->Find("c")->SetActive(true);
    grid->repositionNow = true;
    Frames(1);
    // Shown again, c sorts after a and b and gets the third cell, at 2 x 10.
    EXPECT_EQ(g->Find("c")->transform().localPosition().x, 20);
    EXPECT_FALSE(grid->repositionNow);
}

TEST_F(LayoutTest, AnchoredEdgesFollowAResizedTarget) {
    Sprite* panel = Make<Sprite>("Panel", nullptr, {100, 0}, {400, 200});
    // Absolute: 10 inside on the left, 35 short on the right; relative: 2 % to 94 %.
    Sprite* row = Make<Sprite>("Row", &panel->gameObject(), {0, 50}, {10, 70});
    row->SetLeftAnchor(&panel->gameObject(), 0, 10);
    row->SetRightAnchor(&panel->gameObject(), 1, -35);
    Sprite* rel = Make<Sprite>("Rel", &panel->gameObject(), {0, 0}, {10, 30});
    rel->SetLeftAnchor(&panel->gameObject(), 0.02f, 0);
    rel->SetRightAnchor(&panel->gameObject(), 0.94f, 0);
    Sprite* fill = Make<Sprite>("Fill", nullptr);
    fill->SetAnchor(&panel->gameObject(), 5, 5, -5, -5);

    // The panel is centred at x = 100, so it spans -100 to 300 at first and -400 to 600 after the
    // resize. The row follows from -90..265 to -390..565.
    for (float width : {400.0f, 1000.0f}) {
        SCOPED_TRACE(width);
        panel->SetWidth(width);
        Frames(1);  // layout runs every frame
        Rect p = panel->worldRect();
        EXPECT_FLOAT_EQ(row->worldRect().xMin, p.xMin + 10);
        EXPECT_FLOAT_EQ(row->worldRect().xMax, p.xMax - 35);
        // The row has anchors on its left and right edges only, so its height and vertical
        // position must stay as made.
        EXPECT_FLOAT_EQ(row->height(), 70);
        EXPECT_FLOAT_EQ(row->worldRect().center().y, 50);
        EXPECT_NEAR(rel->worldRect().xMin, p.xMin + 0.02f * width, 1e-3);
        EXPECT_NEAR(rel->worldRect().xMax, p.xMin + 0.94f * width, 1e-3);
        EXPECT_EQ(fill->worldRect(), (Rect{p.xMin + 5, p.yMin + 5, p.xMax - 5, p.yMax - 5}));
    }
    // A chain is resolved in order, whatever the tree order.
    Sprite* chained = Make<Sprite>("Chained", nullptr);
    chained->SetAnchor(&fill->gameObject(), 1, 1, -1, -1);
    engine.Destroy(&fill->gameObject());
    Frames(1);  // a destroyed target leaves the widget where it was
    EXPECT_TRUE(chained->isActiveAndEnabled());
}

TEST_F(LayoutTest, AnchorsToSceneObjectsFollowTheirScreenPosition) {
    GameObject* cam = engine.CreateObject("Camera");
    cam->AddComponent<Camera>();
    GameObject* arm = engine.CreateObject("Arm");
    arm->transform().SetLocalPosition({0, 0, 5});
    Sprite* marker = Make<Sprite>("Marker");
    marker->SetAnchor(arm, -20, -20, 20, 20);
    Frames(1);
    // The arm lies straight ahead of the camera, which maps to the centre of the UI, so the four
    // offsets become the rectangle itself.
    EXPECT_EQ(marker->worldRect(), (Rect{-20, -20, 20, 20}));
    EXPECT_FLOAT_EQ(marker->width(), 40);
    arm->transform().SetLocalPosition({1, 0, 5});
    Frames(1);
    // How far the marker moves depends on the camera's projection, so the test asks only for a
    // clear move to the right.
    EXPECT_GT(marker->worldRect().center().x, 1.0f);
}

TEST_F(LayoutTest, PanelAlphaMultipliesIntoItsWidgets) {
    GameObject* outer = Object("Outer");
    outer->AddComponent<Panel>()->SetAlpha(0.5f);
    GameObject* inner = Object("Inner", outer);
    inner->AddComponent<Panel>()->SetAlpha(0.5f);
    Sprite* s = Make<Sprite>("S", inner);
    s->SetAlpha(0.8f);
    // 0.5 x 0.5 x 0.8 = 0.2: alphas multiply through nested panels, and a zero anywhere in the
    // chain hides the widget.
    EXPECT_FLOAT_EQ(s->finalAlpha(), 0.2f);
    EXPECT_TRUE(s->IsVisible());
    outer->GetComponent<Panel>()->SetAlpha(0);
    EXPECT_FALSE(s->IsVisible());
}

class LabelTest : public wardtest::UITest {
protected:
    // Fixed metrics at size 10: every glyph 5 wide, lines 10 high.
    Label* Text(const std::string& text, float width, float height, Label::Overflow o) {
        Label* l = Make<Label>("L", nullptr, {0, 0}, {width, height});
        l->SetFontSize(10);
        l->SetOverflow(o);
        l->SetText(text);
        return l;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(LabelTest, WrapsAtWordsBreaksAtNewlinesAndSplitsLongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 5 units a character, width 60 holds 12 characters, 40 holds 8 and 25 holds 5. An empty
    // line between two newlines is kept, but an empty text has no lines. "wide" with the two check
    // marks is 7 characters, 35 units, so it breaks at width 30.
    for (Case c : std::vector<Case>{
             {"Excellent answer!", 60, {"Excellent", "answer!"}},
             {"one two three", 40, {"one two", "three"}},
             {"A\nB", 100, {"A", "B"}},
             {"abcdefghijkl", 25, {"abcde", "fghij", "kl"}},
             {"a\n\nb", 100, {"a", "", "b"}},
             {"", 100, {}},
             {"wide \xE2\x9C\x93\xE2\x9C\x93", 30, {"wide", "\xE2\x9C\x93\xE2\x9C\x93"}},  // counted by character
         }) {
        SCOPED_TRACE(c.text);
        // The height is far more than these texts need, so ClampContent cuts no lines and wrapping
        // alone is tested.
        Label* l = Text(c.text, c.width, 1000, Label::Overflow::ClampContent);
        EXPECT_EQ(l->lines(), c.lines);
        engine.Destroy(&l->gameObject());
    }
}

TEST_F(LabelTest, OverflowModesDecideSizeAndWhatIsShown) {
    // The 10 x 10 passed in does not limit this mode: the text breaks only at its newline, and the
    // label grows to 7 characters x 5 by two lines x 10.
    Label* freely = Text("one two\nthree", 10, 10, Label::Overflow::ResizeFreely);
    EXPECT_EQ(freely->lines(), (Lines{"one two", "three"}));
    EXPECT_EQ(freely->size(), (Vec2{35, 20}));

    Label* tall = Text("one two three", 40, 5, Label::Overflow::ResizeHeight);
    EXPECT_FLOAT_EQ(tall->width(), 40);
    EXPECT_FLOAT_EQ(tall->height(), 20);
    tall->SetWidth(100);  // wider: one line
    EXPECT_FLOAT_EQ(tall->height(), 10);

    // The text wraps into three lines, 30 high, and a height of 25 has room for two, so "four" is
    // dropped.
    Label* clamp = Text("one two three four", 40, 25, Label::Overflow::ClampContent);
    EXPECT_EQ(clamp->lines(), (Lines{"one two", "three"}));
    EXPECT_EQ(clamp->printedSize(), (Vec2{35, 20}));
    clamp->SetMaxLineCount(1);
    EXPECT_EQ(clamp->lines(), (Lines{"one two"}));

    Label* shrink = Text("one two three four", 40, 20, Label::Overflow::ShrinkContent);
    // Three lines at size 10 and 9; at 8 "three four" is exactly 40 wide and two lines fit.
    EXPECT_EQ(shrink->finalFontSize(), 8);
    EXPECT_EQ(shrink->lines(), (Lines{"one two", "three four"}));
    EXPECT_EQ(shrink->printedSize(), (Vec2{40, 16}));
    EXPECT_EQ(Text("fits", 40, 20, Label::Overflow::ShrinkContent)->finalFontSize(), 10);
}

// With a smallest text size, a root scaled down (a portrait screen fitting the 1280 x 720
// design) raises the fonts to it; a label that shrinks to fit may still go below rather than
// cut its text. Back on the design's own screen the fonts are the design's again.
TEST_F(LabelTest, FontsRiseToTheSmallestTextOnAScaledDownScreen) {
    root->fitWidth = true;
    root->fitHeight = true;
    // Fitting the design width of 1280 into 480 pixels gives the factor 480 / 1280 = 0.375.
    engine.application().SetScreenSize(480, 720);  // 0.375 pixels per unit
    ui().minTextPixels = 14;
    Frames(1);
    Label* body = Text("one two three four five", 400, 400, Label::Overflow::ClampContent);
    body->SetFontSize(28);
    Label* tight = Text("one two three four five six", 100, 20, Label::Overflow::ShrinkContent);
    Frames(1);
    EXPECT_EQ(body->effectiveFontSize(), 38);  // 14 px / 0.375, rounded up
    EXPECT_EQ(body->finalFontSize(), 38);
    EXPECT_GE(body->finalFontSize() * 0.375f, 14);
    EXPECT_FALSE(body->clipped());
    EXPECT_LT(tight->finalFontSize(), 38);  // shrinks below rather than cut
    EXPECT_FALSE(tight->clipped());
    // Lines are counted whole: 400 / 38 is about 10.5, so ten fit.
    EXPECT_EQ(body->LinesThatFit(), 10);  // 400 / 38
    engine.application().SetScreenSize(1280, 720);
    Frames(1);
    EXPECT_EQ(body->finalFontSize(), 28);
}

TEST_F(LayoutTest, AtlasSizesSpritesAndRefusesUnknownNames) {
    auto atlas = Atlas::Parse(R"({"name":"NS1A","sprites":{"panel_option":{"width":64,"height":32,"border":[8,8,8,8]},
                                  "tab":{"width":10,"height":12}}})",
                              "Atlases/NS1A.json");
    // Stops the test here if parsing failed, since the next line dereferences the atlas.
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Find("panel_option")->borderTop, 8);
    Sprite* s = Make<Sprite>("S");
    s->SetAtlas(atlas);
    EXPECT_TRUE(s->SetSpriteName("panel_option"));
    s->MakePixelPerfect();
    EXPECT_EQ(s->size(), (Vec2{64, 32}));
    // An unknown name is refused with an error in the log, and the sprite keeps the name it had.
    EXPECT_FALSE(s->SetSpriteName("missing"));
    EXPECT_EQ(s->spriteName(), "panel_option");
    EXPECT_TRUE(log.Contains("has no sprite \"missing\"", LogLevel::Error));

    struct Bad {
        const char* json;
        const char* message;
    };
    // The four inputs fail at different stages: text that is not complete JSON, a missing
    // "sprites" object, a negative width, and a border with two numbers instead of four.
    for (Bad b : {Bad{"{\"sprites\": [", "not valid JSON"}, Bad{"{\"name\": \"x\"}", "needs an object member \"sprites\""},
                  Bad{R"({"sprites":{"a":{"width":-1,"height":2}}})", "sprite \"a\" needs whole"},
                  Bad{R"({"sprites":{"a":{"width":1,"height":2,"border":[1,2]}}})", "\"border\" must be four"}}) {
        SCOPED_TRACE(b.json);
        // Clears the errors of the case before, so that the checks below can only match messages
        // from this Parse.
        log.Clear();
        EXPECT_EQ(Atlas::Parse(b.json, "Atlases/Bad.json"), nullptr);
        EXPECT_TRUE(log.Contains("Atlases/Bad.json", LogLevel::Error));
        EXPECT_TRUE(log.Contains(b.message, LogLevel::Error));
    }
}

}  // namespace
