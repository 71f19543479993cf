#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NS5BFixture.h"
#include "engine/widgets/Sprite.h"
#include "game/scenarios/ns5b/NS5B_Cus_BigImage.h"
#include "game/scenarios/ns5b/NS5B_SceneHandler.h"

using namespace ward;

namespace {

class NS5BSceneTest : public wardtest::NS5BTest {
protected:
    NS5B_SceneHandler* handler = nullptr;
    void SetUp() override {
        NS5BTest::SetUp();
        handler = engine.scenes().Find("SceneInitializer")->GetComponent<NS5B_SceneHandler>();
        ASSERT_NE(handler, nullptr);
    }
    // The shown models in the order sit, lay, green, idle, rest.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (auto* m : {&handler->patientObjSit, &handler->PatientObjLay, &handler->PatientObjGreen, &handler->patientObjIdle,
                        &handler->patientObjRest})
            if ((*m)->activeSelf()) out.push_back((*m)->name());
        return out;
    }
};

// Every pose shows its own model alone, whatever pose came before (the resting model of pose 2
// does not stay beside the next one), on its bed.
TEST_F(NS5BSceneTest, EachPoseShowsOneModelOnItsBed) {
    struct Row {
        int pose;
        const char* model;
        bool bed1, sitting;
    };
    const Row rows[] = {{1, "PatientIdle", true, true}, {2, "PatientRest", true, true}, {3, "PatientSit", true, true},
                        {4, "PatientLay", false, false}, {5, "PatientGreen", false, false}, {6, "PatientLay", false, false}};
    for (int before = 1; before <= 6; ++before)
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(r.pose));
            handler->SwitchAnimation(before, "");
            handler->SwitchAnimation(r.pose, "");
            EXPECT_EQ(Shown(), std::vector<std::string>{r.model});
            EXPECT_EQ(handler->bed1->activeSelf(), r.bed1);
            EXPECT_EQ(handler->bed2->activeSelf(), !r.bed1);
            EXPECT_EQ(handler->isSitting(), r.sitting);
        }
}

TEST_F(NS5BSceneTest, TheLyingPosesSetTheirClipAndANameFadesTheShownModelsThatHaveIt) {
    handler->SwitchAnimation(4, "");
    Frames(10);
    EXPECT_TRUE(handler->PatientAnimationLay->IsPlaying("Laydown_PressChest"));
    handler->SwitchAnimation(6, "");
    Frames(10);
    EXPECT_TRUE(handler->PatientAnimationLay->IsPlaying("Laydown_Static"));
    // Pose 7 is no pose: the models stay, and the shown one that has the clip takes it.
    handler->SwitchAnimation(3, "");
    handler->SwitchAnimation(7, "Talk_45");
    Frames(10);
    EXPECT_EQ(Shown(), std::vector<std::string>{"PatientSit"});
    EXPECT_TRUE(handler->patientAnimationSit->IsPlaying("Talk_45"));
    handler->SwitchAnimation(7, "NoSuchClip");  // no model has it: nothing happens
    Frames(10);
    EXPECT_TRUE(handler->patientAnimationSit->IsPlaying("Talk_45"));
}

TEST_F(NS5BSceneTest, TheBigPictureShowsOneOfThreeUntilNext) {
    auto* big = Component<NS5B_Cus_BigImage>("UIRoot/BigImage");
    ASSERT_NE(big, nullptr);
    big->ShowImage(1);
    EXPECT_TRUE(big->gameObject().activeSelf());
    EXPECT_FALSE(big->image1->gameObject().activeSelf());
    EXPECT_TRUE(big->image2->gameObject().activeSelf());
    EXPECT_FALSE(big->image3->gameObject().activeSelf());
    big->ShowImage(3);  // no such picture: nothing changes
    EXPECT_TRUE(big->image2->gameObject().activeSelf());
    Tap("UIRoot/BigImage/NextButton");
    EXPECT_EQ(Last(), "NextAction");
    EXPECT_FALSE(big->gameObject().activeSelf());
}

}  // namespace
