// The scene handler: the two bed set-ups and the two masks' players.
#include <gtest/gtest.h>

#include "NS5AFixture.h"
#include "engine/anim/Animation.h"
#include "game/scenarios/ns5a/NS5A_BigValveMask.h"
#include "game/scenarios/ns5a/NS5A_SceneHandler.h"

using namespace ward;

namespace {

class NS5AHandlerTest : public wardtest::NS5ATest {
protected:
    NS5A_SceneHandler* h = nullptr;
    void SetUp() override {
        NS5ATest::SetUp();
        h = Component<NS5A_SceneHandler>("SceneInitializer");
        ASSERT_NE(h, nullptr);
    }
};

// There (the emergency: bed 1, the lying model) and back (the ward bed, the seated model):
// each way shows its own model only.
TEST_F(NS5AHandlerTest, SwitchBedShowsOneSetUpAndItsModelEachWay) {
    EXPECT_TRUE(h->bed2->activeSelf());
    EXPECT_FALSE(h->bed1->activeSelf());
    EXPECT_TRUE(h->isSitting());
    for (int round = 0; round < 2; ++round) {
        h->SwitchBed();
        Frames(40);
        EXPECT_TRUE(h->bed1->activeSelf());
        EXPECT_FALSE(h->bed2->activeSelf());
        EXPECT_FALSE(h->patientObj1->activeSelf());
        EXPECT_TRUE(h->patientObj2->activeSelf());
        EXPECT_FALSE(h->isSitting());
        EXPECT_TRUE(h->patientAnimation2->IsPlaying("IdleBreathing_Lay"));
        h->SwitchBed();
        Frames(40);
        EXPECT_FALSE(h->bed1->activeSelf());
        EXPECT_TRUE(h->bed2->activeSelf());
        EXPECT_TRUE(h->patientObj1->activeSelf());
        EXPECT_FALSE(h->patientObj2->activeSelf());
        EXPECT_TRUE(h->isSitting());
        EXPECT_TRUE(h->patientAnimation1->IsPlaying("Painful_45Degree"));
    }
}

// The team's mask loops on the handler's player; the student's mask keeps its own, played once.
TEST_F(NS5AHandlerTest, TheTwoMasksHaveTheirOwnPlayers) {
    h->bagMaskAnimation->gameObject().SetActive(true);
    h->PlayBagMaskAnime();
    driver.Seconds(2.5f);
    EXPECT_TRUE(h->bagMaskAnimation->IsPlaying("Take 001"));
    auto* big = Component<NS5A_BigValveMask>("UIRoot/MaskExercise");
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big->bigValveMaskAnim.Get(), h->bagMaskAnimation.Get());
    EXPECT_EQ(big->bigValveMaskAnim->wrapMode(), engine::WrapMode::Once);
    h->StopBagMaskAnime();
    Frames(1);
    EXPECT_FALSE(h->bagMaskAnimation->IsPlaying("Take 001"));
}

TEST_F(NS5AHandlerTest, TheNurseTalksOnHerLinesOnly) {
    h->nurseAnimation->gameObject().SetActive(true);
    h->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Nurse));
    Frames(30);
    EXPECT_TRUE(h->nurseAnimation->IsPlaying("Talk"));
    h->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Patient1));
    Frames(30);
    EXPECT_TRUE(h->nurseAnimation->IsPlaying("Idle"));
}

}  // namespace
