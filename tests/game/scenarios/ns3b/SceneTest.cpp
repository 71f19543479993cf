#include <gtest/gtest.h>

#include "NS3BFixture.h"
#include "engine/tween/TweenPosition.h"
#include "game/scenarios/ns3b/NS3B_SceneHandler.h"

using namespace ward;

namespace {

class NS3BHandlerTest : public wardtest::NS3BTest {
protected:
    NS3B_SceneHandler* handler = nullptr;
    void SetUp() override {
        NS3BTest::SetUp();
        handler = Component<NS3B_SceneHandler>("SceneInitializer");
        ASSERT_NE(handler, nullptr);
    }
};

// The script never starts the doctor's talk, but stops it whoever speaks next.
TEST_F(NS3BHandlerTest, TheDoctorStopsTalkingAndTheNurseTalksOnHerLines) {
    auto* doctor = handler->doctorAnimation.Get();
    auto* nurse = handler->nurseAnimation.Get();
    handler->doctorGO->SetActive(true);  // at the bedside (hidden, his player would not run)
    handler->nurseAnimation->gameObject().SetActive(true);
    doctor->CrossFade("Talk");
    Frames(30);
    handler->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Nurse));
    Frames(30);
    EXPECT_TRUE(doctor->IsPlaying("Idle"));
    EXPECT_FALSE(doctor->IsPlaying("Talk"));
    EXPECT_TRUE(nurse->IsPlaying("Talk"));
    handler->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Doctor));
    Frames(30);
    EXPECT_TRUE(nurse->IsPlaying("Idle"));
    EXPECT_FALSE(doctor->IsPlaying("Talk"));
}

// Sitting her up moves her, plays her seated pain and turns the face view to the seated one.
TEST_F(NS3BHandlerTest, SwitchBedSitsThePatientUpInPain) {
    auto* patient = handler->patientAnimation.Get();
    EXPECT_TRUE(patient->IsPlaying("Painful_Laydown"));
    EXPECT_FALSE(handler->isSitting());
    handler->SwitchBed();
    Frames(60);
    EXPECT_TRUE(handler->isSitting());
    EXPECT_TRUE(patient->IsPlaying("Painful_45Degree"));
    EXPECT_EQ(handler->patientTween->gameObject().transform().localPosition(), handler->patientTween->to);
    handler->PlayAnimation(false);
    Frames(30);
    EXPECT_TRUE(patient->IsPlaying("IdleBreathing_45Degree"));
    EXPECT_FALSE(patient->IsPlaying("Painful_45Degree"));
}

}  // namespace
