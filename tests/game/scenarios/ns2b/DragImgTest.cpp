/*
 * Drags a picture in a quiz panel with simulated pointer gestures, then checks where it comes to
 * rest, which line the dialog shows and how often ActionDone is sent. Build makes a new panel,
 * DragTo drops the picture, and Dismiss closes the line that follows. The picture's place is read
 * while that line is still open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/ns2b/NS2B_QuizDragImg.h"
#include "game/ui/PanelFixture.h"

using namespace ward;

namespace {

constexpr const char* kRight = "Excellent answer!";
constexpr const char* kWrong = "Sorry, it is incorrect.";
constexpr const char* kTryAgain = "Sorry, it is incorrect. Please try again.";
const engine::Vec2 kStart{-300, -100};
const engine::Vec2 kTarget{200, 50};

class DragImgTest : public wardtest::PanelTest {
protected:
    NS2B_QuizDragImg* quiz = nullptr;
    engine::GameObject* appendix = nullptr;

    void Build() {
        // Build runs once per case, so the panel of the case before is destroyed and a frame
        // passes before the same name is used again.
        if (engine::GameObject* old = driver.FindPath("UIRoot/PlaceAppendix")) engine.Destroy(old);
        Frames(1);
        engine::GameObject* o = engine.CreateObject("PlaceAppendix", &uiRoot->gameObject());
        // The panel stays inactive while it is put together, so the quiz is switched on with its
        // item and target already set.
        o->SetActive(false);
        o->AddComponent<engine::Panel>()->SetDepth(5);
        appendix = engine.CreateObject("Appendix", o);
        appendix->transform().SetLocalPosition({kStart.x, kStart.y, 0});
        appendix->AddComponent<engine::Sprite>()->SetSize(80, 40);
        quiz = o->AddComponent<NS2B_QuizDragImg>();
        quiz->appendixItm = appendix->AddComponent<engine::DragDropItem>();
        quiz->appendixPos = kTarget;
        o->SetActive(true);
        Frames(1);
    }
    engine::Vec2 At() {
        engine::Vec3 p = appendix->transform().localPosition();
        return {p.x, p.y};
    }
    // Drags the picture from where it is to the UI point `to` (1 unit a pixel at this size).
    void DragTo(engine::Vec2 to) {
        engine::Vec2 from = uiRoot->UIToScreen(At());
        engine::Vec2 end = uiRoot->UIToScreen(to);
        // Three samples a sixtieth of a second apart; from (-300, -100) to (200, 50) the middle
        // one lies at (-50, -25).
        auto r = driver.Gesture({{from, 0}, {(from + end) * 0.5f, 1.0f / 60}, {end, 2.0f / 60}});
        ASSERT_TRUE(r.ok) << r.error;
    }
    void Dismiss(const char* line) {
        LineDone();
        EXPECT_EQ(Text(kDialogText), line);
        Tap(kNextButton);
        Frames(1);
    }
};

// 25 units from the target is right and snaps there; 25.1 is a miss and the picture goes back.
TEST_F(DragImgTest, DropsWithin25UnitsSnapAndFartherOnesGoBack) {
    struct Try {
        float off;  // units to the right of the target
        const char* line;
    };
    // Each inner list is one quiz played to its end: a right drop closes it, and so does a second
    // miss, whose line no longer offers another try.
    const std::vector<std::vector<Try>> cases = {
        {{25, kRight}},
        {{25.1f, kTryAgain}, {0, kRight}},
        {{25.1f, kTryAgain}, {40, kWrong}},
    };
    for (const auto& tries : cases) {
        Build();
        int before = ActionDones();
        for (const Try& t : tries) {
            SCOPED_TRACE(t.off);
            DragTo({kTarget.x + t.off, kTarget.y});
            bool right = std::string(t.line) == kRight;
            EXPECT_EQ(At(), right ? kTarget : kStart);
            Dismiss(t.line);
        }
        EXPECT_FALSE(quiz->gameObject().activeSelf());
        EXPECT_EQ(ActionDones(), before + 1);
    }
}

// Under the right line the snapped picture cannot be dragged off and judged again.
TEST_F(DragImgTest, TheSnappedPictureStaysUnderTheVerdict) {
    Build();
    DragTo(kTarget);
    // This drag starts on the snapped picture and aims 200 units off, which would be a miss if it
    // were judged.
    DragTo({kTarget.x + 200, kTarget.y});
    EXPECT_EQ(At(), kTarget);
    EXPECT_EQ(quiz->attempt, 0);
    Dismiss(kRight);
    EXPECT_EQ(ActionDones(), 1);
}

}  // namespace
