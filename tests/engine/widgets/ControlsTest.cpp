/*
 * Drives buttons, toggles, text fields and sliders with simulated pointer and keyboard input, then
 * checks what they show and which callbacks they ran. A test builds sprites with the UITest
 * helpers, adds the control to the sprite's object and hooks Counter components to its callbacks.
 * Queued input takes effect when a frame runs, so helpers such as Type run one before returning,
 * while direct calls such as SetIsEnabled are checked with no frame between. InputFieldTest
 * prepares one field for its tests, and its counters add up hits over the whole test.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Toggle.h"

using namespace engine;
using wardtest::Counter;

namespace {

class ControlsTest : public wardtest::UITest {};

TEST_F(ControlsTest, ButtonShowsItsStatesAndIgnoresTapsWhileDisabled) {
    Sprite* s = Make<Sprite>("OK", nullptr, {0, 0}, {100, 40});
    s->SetSpriteName("btn");
    s->SetColor({0.2f, 0.4f, 0.6f, 1});
    // The sprite has its name and colour before the button is added, because the button takes them
    // as its normal look. That is what the checks after the release expect back: "btn" and the
    // same blue.
    auto* b = s->gameObject().AddComponent<Button>();
    b->pressedSprite = "btn_down";
    b->disabledSprite = "btn_off";
    std::vector<std::string> journal;
    auto* first = s->gameObject().AddComponent<Counter>();
    auto* second = s->gameObject().AddComponent<Counter>();
    // Both counters write to one journal, so its contents show the order of the calls as well as
    // their number: callbacks run in the order they were added.
    first->journal = second->journal = &journal;
    first->label = "first";
    second->label = "second";
    b->AddOnClick(Callback::Of(first, &Counter::Hit));
    b->AddOnClick(Callback::Of(second, &Counter::Hit));

    Press({0, 0}, InputEvent::Type::PointerDown);
    Frames(1);
    EXPECT_EQ(b->state(), Button::State::Pressed);
    EXPECT_EQ(s->spriteName(), "btn_down");
    Press({0, 0}, InputEvent::Type::PointerUp);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(s->spriteName(), "btn");
    EXPECT_EQ(s->color(), (Color{0.2f, 0.4f, 0.6f, 1}));

    b->SetIsEnabled(false);
    EXPECT_EQ(s->spriteName(), "btn_off");
    EXPECT_EQ(s->color(), b->disabledColor);
    Tap({0, 0});
    // A direct Click on a disabled button must not reach the callbacks either, so the count stays
    // at 1 from the first tap.
    b->Click();
    EXPECT_EQ(first->hits, 1);

    // A new normal sprite shows as soon as the button is back in its normal state, and stays.
    b->SetNormalSprite("panel_option_selected");
    EXPECT_EQ(s->spriteName(), "btn_off");
    b->SetIsEnabled(true);
    EXPECT_EQ(s->spriteName(), "panel_option_selected");
    Tap({0, 0});
    EXPECT_EQ(s->spriteName(), "panel_option_selected");
    EXPECT_EQ(first->hits, 2);
}

TEST_F(ControlsTest, StateColoursCanBeSetTogetherAndApplyAtOnce) {
    Sprite* s = Make<Sprite>("Tile");
    auto* b = s->gameObject().AddComponent<Button>();
    Color green{0, 1, 0, 1};
    b->SetStateColors(green, green, green);
    EXPECT_EQ(s->color(), green);
    Press({0, 0}, InputEvent::Type::PointerDown);
    Frames(1);
    EXPECT_EQ(s->color(), green);
}

TEST_F(ControlsTest, TogglesOfAGroupSwitchEachOtherOff) {
    std::vector<Toggle*> t;
    std::vector<Counter*> changes;
    for (int i = 0; i < 3; ++i) {
        // The tiles are centred at x = -200, 0 and 200 and are 100 wide, so they don't overlap and
        // a tap at a centre reaches one toggle.
        Sprite* s = Make<Sprite>("T" + std::to_string(i), nullptr, {i * 200.0f - 200, 0}, {100, 100});
        Sprite* check = Make<Sprite>("Check", &s->gameObject());
        auto* toggle = s->gameObject().AddComponent<Toggle>();
        toggle->group = 4;
        toggle->activeSprite = check;
        // The start state is set before the counter is hooked to onChange, so the hits checked
        // below come from the taps alone.
        toggle->Set(false);
        changes.push_back(s->gameObject().AddComponent<Counter>());
        toggle->onChange.push_back(Callback::Of(changes.back(), &Counter::Hit));
        t.push_back(toggle);
    }
    Tap({-200, 0});
    EXPECT_TRUE(t[0]->value());
    EXPECT_EQ(Toggle::GetActiveToggle(engine, 4), t[0]);
    Tap({0, 0});
    EXPECT_FALSE(t[0]->value());
    EXPECT_TRUE(t[1]->value());
    EXPECT_EQ(changes[0]->hits, 2);  // on, then off
    EXPECT_EQ(changes[1]->hits, 1);
    EXPECT_EQ(t[0]->activeSprite->alpha(), 0.0f);
    EXPECT_EQ(t[1]->activeSprite->alpha(), 1.0f);
    // The active one of a group stays on, unless the group may be empty.
    Tap({0, 0});
    EXPECT_TRUE(t[1]->value());
    for (Toggle* x : t) x->optionCanBeNone = true;
    Tap({0, 0});
    EXPECT_FALSE(t[1]->value());
    EXPECT_EQ(Toggle::GetActiveToggle(engine, 4), nullptr);
    // Without a group a toggle just flips.
    t[2]->group = 0;
    // With t[0] on, the tap on t[2] would switch it off if t[2] still belonged to group 4. Both
    // being on at the end shows that group 0 links nothing.
    t[0]->Set(true);
    Tap({200, 0});
    EXPECT_TRUE(t[0]->value());
    EXPECT_TRUE(t[2]->value());
}

// Sets up a field on a sprite with a label as its child. The field is never handed the label, so
// it has to find it by itself. Submits and changes have separate counters, so a test can tell the
// two callbacks apart.
class InputFieldTest : public wardtest::UITest {
protected:
    InputField* field = nullptr;
    Label* text = nullptr;
    Counter* submits = nullptr;
    Counter* changes = nullptr;
    void SetUp() override {
        UITest::SetUp();
        Sprite* back = Make<Sprite>("Name", nullptr, {0, 0}, {300, 40});
        text = Make<Label>("Text", &back->gameObject(), {0, 0}, {300, 40});
        field = back->gameObject().AddComponent<InputField>();
        field->SetDefaultText("Your name");
        submits = back->gameObject().AddComponent<Counter>();
        changes = back->gameObject().AddComponent<Counter>();
        field->onSubmit.push_back(Callback::Of(submits, &Counter::Hit));
        field->onChange.push_back(Callback::Of(changes, &Counter::Hit));
    }
    // The whole string travels in one Text event, so typing "Ana" counts as one change, not three.
    void Type(const std::string& s) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = s;
        engine.input().Queue(e);
        Frames(1);
    }
    // The parameter is written engine::Key because the method's own name hides the type inside the
    // class. Key::Left still works in the tests, since the lookup of a name before :: ignores
    // functions.
    void Key(engine::Key k) {
        engine.input().QueueKeyPress(k);
        Frames(1);
    }
};

TEST_F(InputFieldTest, TapFocusesTypingEditsAndEnterSubmits) {
    EXPECT_EQ(text->text(), "Your name");
    EXPECT_FLOAT_EQ(text->alpha(), 0.5f);  // the hint is faint, typed text is not
    Type("ignored");
    EXPECT_EQ(field->value(), "");  // no focus yet
    Tap({0, 0});
    EXPECT_TRUE(field->isSelected());
    EXPECT_EQ(text->text(), "");
    Type("Ana");
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    // From "Ana" with the caret at 3, Left moves it to 2, Backspace removes the "n" and leaves
    // "Aa" with the caret at 1, and "mel" goes in there: "Amela", caret 4.
    Key(Key::Left);
    Key(Key::Backspace);
    Type("mel");
    EXPECT_EQ(field->value(), "Amela");
    EXPECT_EQ(field->caret(), 4);
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(field->value(), "mela");
    // The four changes are "Ana", Backspace, "mel" and Delete; Left and Home move the caret
    // without changing the text.
    EXPECT_EQ(changes->hits, 4);
    Key(Key::Enter);
    EXPECT_EQ(submits->hits, 1);
    EXPECT_FALSE(field->isSelected());
    Type("x");
    EXPECT_EQ(field->value(), "mela");
    // A tap elsewhere takes the focus away too.
    Tap({0, 0});
    Tap({400, 300});
    EXPECT_FALSE(field->isSelected());
}

// Select All marks the whole text: typing or Backspace replaces it, a move unmarks it. Tab
// moves the focus to the next field of the same panel, round to the first.
TEST_F(InputFieldTest, SelectAllReplacesTheTextAndTabMovesToTheNextField) {
    Tap({0, 0});
    Type("Ana Lim");
    Key(Key::SelectAll);
    EXPECT_TRUE(field->allSelected());
    Type("Bo");
    EXPECT_EQ(field->value(), "Bo");
    Key(Key::SelectAll);
    Key(Key::Backspace);
    EXPECT_EQ(field->value(), "");
    Type("Cy");
    Key(Key::SelectAll);
    // Left drops the mark and steps back from the end, 2 to 1, so "x" lands between "C" and "y"
    // instead of replacing them.
    Key(Key::Left);
    Type("x");
    EXPECT_EQ(field->value(), "Cxy");

    // Two more fields: one on the same panel, one on another.
    root->gameObject().AddComponent<Panel>();
    Sprite* second = Make<Sprite>("Second", nullptr, {0, -100}, {320, 60});
    auto* next = second->gameObject().AddComponent<InputField>();
    GameObject* other = Object("OtherPanel");
    other->AddComponent<Panel>();
    auto* elsewhere = Make<Sprite>("Elsewhere", other, {0, -200}, {320, 60})->gameObject().AddComponent<InputField>();
    Frames(1);
    Tap({0, 0});
    Key(Key::Tab);
    EXPECT_EQ(ui().focus(), next);
    Type("y");
    EXPECT_EQ(next->value(), "y");
    Key(Key::Tab);
    EXPECT_EQ(ui().focus(), field);  // round, and never to the other panel's field
    EXPECT_NE(ui().focus(), elsewhere);
}

TEST_F(InputFieldTest, LimitCountsCharactersAndPasswordsAreMasked) {
    field->characterLimit = 4;
    field->inputType = InputField::Type::Password;
    field->Select(true);
    Type("h\xC3\xA9llo");  // "héllo": five characters, six bytes
    EXPECT_EQ(field->value(), "h\xC3\xA9ll");
    EXPECT_EQ(text->text(), "****");
    // The three presses remove "l", "l" and the two-byte "é" as a whole. Deleting by bytes would
    // leave "h" and half a character.
    Key(Key::Backspace);
    Key(Key::Backspace);
    Key(Key::Backspace);
    EXPECT_EQ(field->value(), "h");
    field->SetValue("123456789", false);
    EXPECT_EQ(field->value(), "1234");
    EXPECT_EQ(text->text(), "****");
}

TEST_F(InputFieldTest, ValidationDropsCharactersItDoesNotAllow) {
    struct Case {
        InputField::Validation v;
        const char* typed;
        const char* kept;
    };
    // Integer keeps a minus sign at the start but drops the later one along with the letter. Even
    // None drops the tab, while the space stays.
    for (Case c : {Case{InputField::Validation::Integer, "-12a-3", "-123"}, Case{InputField::Validation::Alphanumeric, "ab_1 2!", "ab12"},
                   Case{InputField::Validation::None, "a\tb c", "ab c"}}) {
        SCOPED_TRACE(c.typed);
        field->validation = c.v;
        field->SetValue("");
        field->Select(true);
        Type(c.typed);
        EXPECT_EQ(field->value(), c.kept);
    }
}

TEST_F(ControlsTest, SliderFollowsThePointerAndSnapsToSteps) {
    Sprite* track = Make<Sprite>("Zoom", nullptr, {0, 0}, {200, 20});
    Sprite* fill = Make<Sprite>("Fill", &track->gameObject(), {0, 0}, {200, 20});
    fill->SetType(Sprite::Type::Filled);
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->foreground = fill;
    auto* changes = track->gameObject().AddComponent<Counter>();
    slider->onChange.push_back(Callback::Of(changes, &Counter::Hit));
    // The track runs from x = -100 to 100, so 50 gives (50 + 100) / 200 = 0.75.
    Tap({50, 0});  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    Drag({50, 0}, {-100, 0});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->numberOfSteps = 5;
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.3 is nearest to 0.25.
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The tap, the drag and SetValue give at least one change apiece; the drag may report values
    // on its way, so the count is a lower bound.
    EXPECT_GE(changes->hits, 3);
}

}  // namespace
