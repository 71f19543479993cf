/*
 * Tests the builder that makes UI widgets in code: when a sprite is sliced, how a window keeps
 * taps from what lies beneath it, and how text takes its font size, inset and colour from a panel
 * style. The tests make builders over the fixture's uiRoot, add widgets and read their properties
 * back, while the blocker test also runs frames and sends taps through the driver. BorderAtlas
 * supplies sprites with known borders, so the slicing results do not depend on the game's own art.
 */
#include "game/ui/PanelBuilder.h"

#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/GameFixture.h"
#include "game/ui/UIContent.h"

namespace wardtest {
namespace {

using engine::Label;
using engine::Sprite;
using ward::PanelBuilder;

// After width and height come the borders, in the order left, bottom, right, top. "caps" therefore
// sets the second and fourth numbers, and "plain" leaves all four out.
std::shared_ptr<const engine::Atlas> BorderAtlas() {
    auto atlas = std::make_shared<engine::Atlas>("Test");
    atlas->Add("plain", {64, 64});
    atlas->Add("left", {64, 64, 8, 0, 0, 0});
    atlas->Add("bottom", {64, 64, 0, 8, 0, 0});
    atlas->Add("caps", {16, 64, 0, 8, 0, 8});  // an upright scroll bar: top and bottom only
    atlas->Add("frame", {96, 96, 24, 24, 24, 24});
    return atlas;
}

// A component, because Callback::Of ties a callback to a component and one of its methods. The
// count outlives single taps, so a test can send several and then compare the total.
struct TapCounter : engine::Component {
    int taps = 0;
    void Tap() { ++taps; }
};

class PanelBuilderTest : public GameTest {};

// Sliced when the atlas gives the sprite a border on any side; stretched whole otherwise,
// whichever atlas and however the sprite is added.
TEST_F(PanelBuilderTest, ASpriteIsSlicedExactlyWhenItsAtlasEntryHasABorder) {
    PanelBuilder b(uiRoot->gameObject(), BorderAtlas(), nullptr);
    // The atlas is passed third here and second for b. The third is the one AddSprite looks in
    // when it is given Art::Own.
    PanelBuilder own(uiRoot->gameObject(), nullptr, BorderAtlas());
    struct Case {
        const char* sprite;
        bool sliced;
    } cases[] = {{"plain", false}, {"left", true}, {"bottom", true}, {"caps", true}, {"frame", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        Sprite::Type expected = c.sliced ? Sprite::Type::Sliced : Sprite::Type::Simple;
        EXPECT_EQ(b.AddSprite("S", c.sprite, {100, 40}, 0)->type(), expected);
        EXPECT_EQ(own.AddSprite("S", c.sprite, {100, 40}, 0, nullptr, {0, 0}, PanelBuilder::Art::Own)->type(), expected);
        // SpriteOn works on an object that already exists, so each case gets a new Row that does
        // not carry the sprite of the case before.
        EXPECT_EQ(b.SpriteOn(*engine.CreateObject("Row", &uiRoot->gameObject()), c.sprite, {100, 40}, 0)->type(), expected);
    }
    // A name the atlas does not have, and a builder with no atlas at all: nothing to slice by.
    EXPECT_EQ(b.AddSprite("S", "missing", {100, 40}, 0)->type(), Sprite::Type::Simple);
    // "frame" has borders in this builder's third-argument atlas, but without Art::Own the lookup
    // goes to the main atlas, which is null here, so the sprite stays Simple.
    EXPECT_EQ(own.AddSprite("S", "frame", {100, 40}, 0)->type(), Sprite::Type::Simple);
}

// The button under the page is 1280 by 720, so both tap points would reach it if nothing lay
// above. The page at depth 10 has to stop the taps beside its 400 by 300 window as well as those
// on it.
TEST_F(PanelBuilderTest, AWindowsBlockerTakesEveryTapMeantForWhatLiesUnderIt) {
    engine::GameObject* under = engine.CreateObject("Under", &uiRoot->gameObject());
    PanelBuilder::MakePanel(*under, 0);
    auto* counter = under->AddComponent<TapCounter>();
    PanelBuilder b(uiRoot->gameObject(), ward::UIAtlas(engine));
    PanelBuilder::Clickable(b.AddSprite("Button", "", {1280, 720}, 0, under), engine::Callback::Of(counter, &TapCounter::Tap));
    engine::GameObject* page = b.Page("Page", nullptr, 10);
    Sprite* window = b.Window(page, {400, 300}, page);
    Frames();

    driver.TapAt({640, 360});  // on the window
    driver.TapAt({20, 20});    // on the dimmed screen beside it
    EXPECT_EQ(counter->taps, 0);
    EXPECT_TRUE(window->raycastTarget);

    // The same point now reaches the button. This shows that the button was live all along and
    // that the zero above came from the page, not from a tap that missed.
    page->SetActive(false);
    driver.TapAt({20, 20});
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(PanelBuilderTest, LabelsCaptionsAndInputsFollowThePanelsStyle) {
    // Caption and input get different font sizes and insets, and the plain label asks for size 22,
    // so a value taken from the wrong part of the style shows up as a wrong number below.
    ward::PanelStyle style = ward::PanelStyle::OnPaper();
    style.captionFontSize = 26;
    style.captionInset = {16, 12};
    style.inputFontSize = 24;
    style.inputInset = {20, 10};
    style.inputCharacterLimit = 12;
    PanelBuilder b(uiRoot->gameObject(), ward::UIAtlas(engine), nullptr, style);

    Label* text = b.AddLabel("Text", "Hello", 22, 3, nullptr, {10, 20}, {300, 40});
    EXPECT_EQ(text->color(), ward::kPaperInk);
    EXPECT_EQ(text->alignment(), Label::Alignment::Center);
    EXPECT_EQ(text->size(), (engine::Vec2{300, 40}));
    EXPECT_EQ(b.AddLabel("Left", "", 22, 3, nullptr, {}, {}, Label::Alignment::Left)->alignment(), Label::Alignment::Left);

    engine::Button* button = b.AddButton("Go", "Go on", {200, 70}, 2, nullptr, {0, -100}, {});
    engine::GameObject* caption = button->gameObject().Find("Label");
    ASSERT_NE(caption, nullptr);
    Label* l = caption->GetComponent<Label>();
    // The inset is the total taken off each dimension, not an amount per side: 200 - 16 = 184 and
    // 70 - 12 = 58.
    EXPECT_EQ(l->size(), (engine::Vec2{184, 58}));
    EXPECT_EQ(l->fontSize(), 26);
    // One above the button's depth of 2, so the caption draws over the button's own sprite.
    EXPECT_EQ(l->depth(), 3);
    EXPECT_EQ(l->color(), engine::Color::White());  // captions sit on dark buttons
    EXPECT_EQ(button->gameObject().GetComponent<Sprite>()->spriteName(), "button_wide");
    EXPECT_EQ(b.AddButton("Icon", "", {60, 60}, 2, nullptr, {}, {})->gameObject().Find("Label"), nullptr);

    engine::InputField* input = b.AddInput("Name", "Your name", {400, 60}, 2, nullptr, {}, PanelBuilder::Art::Main);
    // The lines below read through label, so the test has to end here if it is unset.
    ASSERT_TRUE(input->label);
    EXPECT_EQ(input->label->gameObject().name(), "Text");
    // Inset in the same way as a caption, but with the input's own numbers: 400 - 20 = 380 and 60
    // - 10 = 50.
    EXPECT_EQ(input->label->size(), (engine::Vec2{380, 50}));
    EXPECT_EQ(input->label->fontSize(), 24);
    EXPECT_EQ(input->label->alignment(), Label::Alignment::Left);
    EXPECT_EQ(input->characterLimit, 12);
    EXPECT_EQ(input->defaultText(), "Your name");
}

}  // namespace
}  // namespace wardtest
