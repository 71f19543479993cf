#include <gtest/gtest.h>

#include "QuizFixture.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"
#include "game/quiz/DragDropDialog.h"
#include "game/quiz/DragDropImageControl.h"
#include "game/quiz/DragDropSurfaceForDialog.h"

using namespace ward;
namespace RP = Constants::ResourcePath;

namespace {

const std::string kGrid = "UIRoot/Panel_DragDropImage/Window/OptionGrid/";
const std::string kDropArea = "UIRoot/Panel_DragDropImage/Window/DropArea";
const engine::Color kGreen{0, 1, 0, 1};

class DragDropTest : public wardtest::QuizTest {
protected:
    // Options A, B, C, D; B and D belong in the drop area.
    DragDropImageControl* Open(int require = 2) {
        auto* p = Panel<DragDropImageControl>(RP::DragDropImage);
        EXPECT_TRUE(p->SetupAndShowDragDrop("Drag the right ones", require, {false, true, false, true},
                                            {"A", "B", "C", "D"}, {"a", "b", "c", "d"}, verdicts->RightCallback(),
                                            verdicts->WrongCallback()));
        Frames(1);
        return p;
    }
    void DropOption(int i) { Drag(kGrid + std::to_string(i), kDropArea); }
};

// A try ends after as many drops as there are right pictures; it is right only when exactly the
// right ones were dropped, and every picture is white again for the next try.
TEST_F(DragDropTest, ATryIsRightOnlyWithExactlyTheRightPictures) {
    struct Case {
        std::vector<int> drops;
        int rights, wrongs;
    };
    const Case cases[] = {
        {{1, 3}, 1, 0},
        {{3, 1}, 1, 0},
        {{1, 2}, 0, 1},
        {{1, 1, 3}, 1, 0},     // a second drop of the same picture counts once
        {{0, 2, 1, 3}, 1, 1},  // a wrong try, then a right one from nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.drops));
        DragDropImageControl* p = Open();
        int right = verdicts->right, wrong = verdicts->wrong;
        for (std::size_t k = 0; k < c.drops.size(); ++k) {
            DropOption(c.drops[k]);
            if (k == 0) {
                EXPECT_EQ(Tint(kGrid + std::to_string(c.drops[0])), kGreen);
            }
        }
        EXPECT_EQ(verdicts->right - right, c.rights);
        EXPECT_EQ(verdicts->wrong - wrong, c.wrongs);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Tint(kGrid + std::to_string(i)), engine::Color::White()) << i;
        EXPECT_EQ(p->numberOfSelection, 0);
        EXPECT_TRUE(Shown("UIRoot/Panel_DragDropImage"));  // the caller closes it
        // Each picture went back to the grid.
        EXPECT_EQ(driver.FindPath(kGrid + "1")->parent()->name(), "OptionGrid");
        p->CloseDragDrop();
        Frames(1);
        EXPECT_TRUE(p->optionSprite.empty());
        EXPECT_EQ(driver.FindPath(kGrid + "0"), nullptr);
    }
}

// Drops the drop area cannot read, and setups that could never be answered right.
TEST_F(DragDropTest, BadDropsAndSetupsAreLoggedAndChangeNothing) {
    DragDropImageControl* p = Open();
    engine::GameObject* stray = engine.CreateObject("Stray", &p->optionGrid->gameObject());
    auto* straySprite = stray->AddComponent<engine::Sprite>();
    straySprite->SetSize(100, 100);
    straySprite->SetDepth(3);
    stray->AddComponent<engine::DragDropItem>();
    p->optionGrid->Reposition();
    Frames(1);
    Drag(kGrid + "Stray", kDropArea);
    EXPECT_TRUE(log.Contains("not \"Stray\"; drop ignored", engine::LogLevel::Error));
    p->SelectObject(7);
    EXPECT_TRUE(log.Contains("picture 7 dropped", engine::LogLevel::Error));
    EXPECT_EQ(p->numberOfSelection, 0);
    EXPECT_EQ(verdicts->right + verdicts->wrong, 0);
    p->CloseDragDrop();

    struct Case {
        int require;
        std::vector<bool> answer;
        std::vector<std::string> names, images;
        const char* logged;
    };
    const Case cases[] = {
        {1, {true, false}, {"A", "B", "C"}, {"a", "b", "c"}, "Answer list doesn't match with the Option"},
        {1, {true, false, false}, {"A", "B", "C"}, {"a", "b"}, "Option names doesn't match with the images"},
        {1, {true, true, false}, {"A", "B", "C"}, {"a", "b", "c"}, "1 pictures to drop, but 2 are right"},
        {0, {false, false}, {"A", "B"}, {"a", "b"}, "0 pictures to drop"},
        {1, {true, false}, {"A", "B"}, {"a", "nope"}, "has no sprite \"nope\""},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_FALSE(p->SetupAndShowDragDrop("Q", c.require, c.answer, c.names, c.images, {}, {})) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.logged << testing::PrintToString(log.Lines());
        EXPECT_FALSE(p->gameObject().activeSelf());
    }
}

// What a scene script listening to the exploration sees: each drop, and whether the item had
// been dropped before.
struct DropListener : engine::Component {
    DragDropDialog* exercise = nullptr;
    std::vector<std::pair<int, bool>> drops;
    int dismissed = 0;
    void OnItemDrop(int i) { drops.emplace_back(i, exercise->IsItmSelected(i)); }
    void Dismissed() { ++dismissed; }
};

// The exploration exercise: three items with information texts dropped on one area.
class DragDropDialogTest : public wardtest::QuizTest {
protected:
    DragDropDialog* exercise = nullptr;
    DropListener* listener = nullptr;

    void SetUp() override {
        QuizTest::SetUp();
        engine::GameObject* root = engine.CreateObject("Explore", &uiRoot->gameObject());
        root->SetActive(false);
        root->AddComponent<engine::Panel>()->SetDepth(5);
        exercise = root->AddComponent<DragDropDialog>();
        exercise->message = {"The inhaler.\\nTwo puffs.", "The spacer.", "The mask."};
        for (int i = 0; i < 4; ++i) {  // item 3 has no text
            engine::GameObject* item = engine.CreateObject(std::to_string(i), root);
            item->transform().SetLocalPosition({-500.0f + 150 * static_cast<float>(i), 200, 0});
            item->AddComponent<engine::Sprite>()->SetSize(100, 100);
            item->AddComponent<engine::DragDropItem>();
        }
        engine::GameObject* area = engine.CreateObject("DropArea", root);
        area->transform().SetLocalPosition({400, 150, 0});
        area->AddComponent<engine::Sprite>()->SetSize(200, 200);
        area->AddComponent<DragDropSurfaceForDialog>()->dragDropDialog = exercise;
        root->SetActive(true);
        listener = engine.CreateObject("Listener")->AddComponent<DropListener>();
        listener->exercise = exercise;
        Frames(1);
    }
    void DropItem(int i) { Drag("UIRoot/Explore/" + std::to_string(i), "UIRoot/Explore/DropArea"); }
    bool Open() { return exercise->gameObject().activeSelf(); }
};

TEST_F(DragDropDialogTest, EndsWhenTheLastDistinctItemsTextIsClosed) {
    exercise->OnDrop.Subscribe(listener, &DropListener::OnItemDrop);
    const int order[] = {2, 0, 2, 1};
    for (int k = 0; k < 4; ++k) {
        DropItem(order[k]);
        LineDone();
        EXPECT_EQ(Text(kDialogText), exercise->message[static_cast<std::size_t>(order[k])]);
        EXPECT_TRUE(Shown("UIRoot/Panel_Dialog/Box/NextButton/TickIcon"));
        EXPECT_FALSE(Shown("UIRoot/Panel_Dialog/Box/BackButton"));
        EXPECT_EQ(Global("dialogState"), static_cast<int>(Enums::DialogPortrait::Player));
        Next();
        EXPECT_EQ(Open(), k < 3) << k;  // a repeated drop's closing does not end it
    }
    EXPECT_EQ(exercise->message[0], "The inhaler.\nTwo puffs.");
    EXPECT_EQ(ActionDones(), 1);
    EXPECT_EQ(graph->CurrentState(), "ActionDone");
    // Subscribers see each drop before it is marked, so a repeat is told from a first drop.
    EXPECT_EQ(listener->drops, (std::vector<std::pair<int, bool>>{{2, false}, {0, false}, {2, true}, {1, false}}));
}

TEST_F(DragDropDialogTest, AListenerToTheClosingDecidesWhenItEnds) {
    exercise->OnInfoDialogDismiss.Subscribe(listener, &DropListener::Dismissed);
    for (int i = 0; i < 3; ++i) {
        DropItem(i);
        Next();
    }
    EXPECT_EQ(listener->dismissed, 3);
    EXPECT_TRUE(Open());
    EXPECT_EQ(ActionDones(), 0);
}

TEST_F(DragDropDialogTest, AnItemWithoutTextIsLoggedAndShowsNothing) {
    DropItem(3);
    EXPECT_TRUE(log.Contains("Selected Object is out of range.", engine::LogLevel::Error));
    Frames(2);
    EXPECT_FALSE(Shown("UIRoot/Panel_Dialog"));
    EXPECT_FALSE(exercise->IsItmSelected(3));
    DropItem(0);  // the exercise goes on
    LineDone();
    EXPECT_EQ(Text(kDialogText), "The inhaler.\nTwo puffs.");
}

}  // namespace

// A caption that would shrink below the readable size on a phone: the pictures stand two to a
// line under captions twice as wide that wrap, and the window grows to hold the last ones. Short
// captions keep the template's four to a line.
TEST_F(DragDropTest, CaptionsWrapReadablyOnASmallScreen) {
    auto* p = Panel<DragDropImageControl>(RP::DragDropImage);
    engine.Service<engine::UISystem>().minTextPixels = 14;
    uiRoot->fitWidth = true;
    engine.application().SetScreenSize(480, 720);
    const std::vector<std::string> names = {"Oxygen mask with bag", "Inhaler", "Peak flow meter", "Nebuliser with a mouthpiece"};
    auto caption = [&](int i) { return driver.FindPath(kGrid + std::to_string(i) + "/Caption")->GetComponent<engine::Label>(); };

    Open();
    EXPECT_EQ(p->optionGrid->maxPerLine, 4);
    EXPECT_EQ(caption(0)->height(), 40);
    p->CloseDragDrop();
    Frames(1);

    ASSERT_TRUE(p->SetupAndShowDragDrop("Drag", 2, {false, true, false, true}, names, {"a", "b", "c", "d"},
                                        verdicts->RightCallback(), verdicts->WrongCallback()));
    Frames(1);
    EXPECT_EQ(p->optionGrid->maxPerLine, 2);
    float windowBottom = -p->backgroundSprite->height() / 2;
    for (int i = 0; i < 4; ++i) {
        engine::Label* c = caption(i);
        EXPECT_GE(c->finalFontSize(), 38) << names[i];
        EXPECT_FALSE(c->clipped()) << names[i];
        EXPECT_GT(c->worldRect().yMin, p->backgroundSprite->worldRect().yMin) << names[i] << " hangs below the window";
    }
    EXPECT_LT(windowBottom, -340);  // grown
    // The captions of the first line end above the pictures of the second.
    auto* below = driver.FindPath(kGrid + "2")->GetComponent<engine::Sprite>();
    EXPECT_GT(caption(0)->worldRect().yMin, below->worldRect().yMax - 0.5f);
    DropOption(1);
    DropOption(3);
    EXPECT_EQ(verdicts->right, 1);
}
