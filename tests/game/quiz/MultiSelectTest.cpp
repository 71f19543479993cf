#include <gtest/gtest.h>

#include "QuizFixture.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/widgets/Toggle.h"
#include "game/quiz/MCQMultiSelectControl.h"
#include "game/quiz/NS5A_GenericMultiSelectButton.h"

using namespace ward;
namespace RP = Constants::ResourcePath;

namespace {

const std::string kGrid = "UIRoot/Panel_MSQ/Window/OptionArea/View/Grid/";
const std::string kSubmit = "UIRoot/Panel_MSQ/Window/SubmitButton";

class MultiSelectTest : public wardtest::QuizTest {
protected:
    MCQMultiSelectControl* Open(std::vector<int> answers = {2, 4}) {
        auto* p = Panel<MCQMultiSelectControl>(RP::MSQ);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        EXPECT_TRUE(p->SetupAndShowMSQ("Which?", answers, {"one", "two", "three", "four"}, verdicts->RightCallback(),
                                       verdicts->WrongCallback()));
        Frames(1);
        return p;
    }
    void Tick(int n) { Tap(kGrid + std::to_string(n)); }
};

// The ticked set must equal the right set; the order of ticking does not matter.
TEST_F(MultiSelectTest, RightOnlyWhenTheTickedSetIsTheRightSet) {
    struct Case {
        std::vector<int> taps;  // option numbers, in tapping order; a second tap unticks
        bool right;
    };
    const Case cases[] = {
        {{4, 2}, true},
        {{2, 4}, true},
        {{2, 3, 4}, false},
        {{2}, false},
        {{2, 3, 4, 3}, true},
        {{1, 2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.taps));
        MCQMultiSelectControl* p = Open();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(Shown(kSubmit));
        for (int n : c.taps) Tick(n);
        int right = verdicts->right, wrong = verdicts->wrong;
        Tap(kSubmit);
        EXPECT_EQ(verdicts->right - right, c.right ? 1 : 0);
        EXPECT_EQ(verdicts->wrong - wrong, c.right ? 0 : 1);
        EXPECT_FALSE(Shown(kSubmit));
        p->CloseMultiSelection();
        Frames(1);
    }
}

TEST_F(MultiSelectTest, SubmitShowsWhileSomethingIsTickedAndTicksOutliveAWrongAnswer) {
    MCQMultiSelectControl* p = Open();
    Tick(3);
    EXPECT_TRUE(Shown(kSubmit));
    Tick(3);
    EXPECT_FALSE(Shown(kSubmit));
    EXPECT_TRUE(p->selectedAns.empty());

    Tick(2);
    Tick(3);
    Tap(kSubmit);
    EXPECT_EQ(verdicts->wrong, 1);
    EXPECT_FALSE(Shown(kSubmit));
    EXPECT_EQ(p->selectedAns, (std::vector<int>{2, 3}));
    auto* three = driver.FindPath(kGrid + "3")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(three->value());
    Tick(3);  // any change brings the button back
    EXPECT_TRUE(Shown(kSubmit));
    Tick(4);
    Tap(kSubmit);
    EXPECT_EQ(verdicts->right, 1);
}

// Made for each question and destroyed when it closes: the next one starts from nothing.
// After a submit each ticked row shows whether it was right; a new tick clears the marks;
// after the last try the right rows are marked as well.
TEST_F(MultiSelectTest, TickedRowsShowTheVerdictAndTheLastTryShowsTheRightOnes) {
    MCQMultiSelectControl* p = Open();
    ASSERT_NE(p, nullptr);
    auto row = [&](int n) { return SpriteName(kGrid + std::to_string(n)); };
    Tick(2);
    Tick(3);
    Tap(kSubmit);
    EXPECT_EQ(row(2), "panel_option_right");
    EXPECT_EQ(row(3), "panel_option_wrong");
    EXPECT_EQ(row(4), "panel_option");  // a right one not ticked is not given away
    Tick(3);  // untick: the marks go
    EXPECT_EQ(row(2), "panel_option");
    EXPECT_EQ(row(3), "panel_option");
    p->ShowCorrectAnswer();
    EXPECT_EQ(row(2), "panel_option_right");
    EXPECT_EQ(row(4), "panel_option_right");
    EXPECT_EQ(row(1), "panel_option");
}

TEST_F(MultiSelectTest, ClosingDestroysThePanel) {
    MCQMultiSelectControl* p = Open();
    Tick(2);
    engine::Handle<MCQMultiSelectControl> first(p);
    p->CloseMultiSelection();
    EXPECT_FALSE(Shown("UIRoot/Panel_MSQ"));
    Frames(1);
    EXPECT_FALSE(first);
    auto* fresh = Panel<MCQMultiSelectControl>(RP::MSQ);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->optionList.empty());
    EXPECT_TRUE(fresh->selectedAns.empty());
    EXPECT_TRUE(fresh->ans.empty());
}

// Every option is laid out to the width the scrolling area has on this screen.
TEST_F(MultiSelectTest, OptionsTakeTheWidthOfTheScrollingArea) {
    MCQMultiSelectControl* p = Open();
    EXPECT_EQ(p->optionList.size(), 4u);
    EXPECT_EQ(p->optionList[0]->name(), "1");
    driver.Seconds(0.2f);
    EXPECT_FLOAT_EQ(p->ratio, 1);
    EXPECT_EQ(p->optionList[3]->GetComponent<engine::Widget>()->width(), 1040);
}

// The toggle row forwards its tap by operation name to any object that offers it.
struct Picker : engine::Component {
    std::vector<std::string> picked;
    void Picked(engine::GameObject* row) { picked.push_back(row ? row->name() : "none"); }
};

TEST_F(MultiSelectTest, TheToggleRowForwardsItsTapByOperationName) {
    engine.Service<engine::OperationRegistry>().Type<Picker>("Picker").Op("Picked", &Picker::Picked);
    auto* picker = engine.CreateObject("Picker")->AddComponent<Picker>();
    engine::GameObject* row = engine.Instantiate("Prefabs/MSQOption", &uiRoot->gameObject());
    row->SetName("RoomA");
    auto* forward = row->GetComponent<NS5A_GenericMultiSelectButton>();
    auto* toggle = row->GetComponent<engine::Toggle>();
    ASSERT_TRUE(forward && toggle);
    Frames(1);

    Tap("UIRoot/RoomA");  // no target yet: the toggle flips, nothing is forwarded
    EXPECT_TRUE(toggle->value());
    forward->msgTarget = &picker->gameObject();
    forward->functionName = "Picked";
    Tap("UIRoot/RoomA");
    EXPECT_EQ(picker->picked, (std::vector<std::string>{"RoomA"}));
    EXPECT_FALSE(toggle->value());

    forward->functionName = "NoSuchOperation";
    log.Clear();
    Tap("UIRoot/RoomA");
    EXPECT_TRUE(log.Contains("NoSuchOperation", engine::LogLevel::Error));
    EXPECT_EQ(picker->picked.size(), 1u);

    // Shown again, it starts switched off.
    ASSERT_TRUE(toggle->value());
    row->SetActive(false);
    row->SetActive(true);
    EXPECT_FALSE(toggle->value());
}

}  // namespace
