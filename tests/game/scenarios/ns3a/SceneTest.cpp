/*
 * Runs the NS3A scene and checks what its handler, doctor walk, fades, continue buttons and props
 * do to the objects on screen and to the story's events. The fixture lets the opening posture move
 * finish and then swaps in a one-state graph, so each test drives the components directly. Work
 * spreads over frames, so a test calls an operation, steps with Frames and then reads clips,
 * positions or the last event. Where a fresh event matters, the test first sends BackAction as a
 * marker: finding it still last means nothing was sent since.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NS3AFixture.h"
#include "engine/tween/TweenPosition.h"
#include "engine/widgets/Sprite.h"
#include "game/core/Enums.h"
#include "game/scenarios/ns3a/NS3A_DoctorMovement.h"
#include "game/scenarios/ns3a/NS3A_FadeControl.h"
#include "game/scenarios/ns3a/NS3A_FixPropsAnimation.h"
#include "game/scenarios/ns3a/NS3A_SceneHandler.h"

using namespace ward;

namespace {

class NS3AHandlerTest : public wardtest::NS3ATest {
protected:
    NS3A_SceneHandler* handler = nullptr;
    void SetUp() override {
        NS3ATest::SetUp();
        handler = Component<NS3A_SceneHandler>("SceneInitializer");
        ASSERT_NE(handler, nullptr);
        Frames(60);  // the posture move at start
        // The handler names its camera target in its own machine's "lookTarget".
        engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>());
        // Idle has no transitions, so events raised during a test cannot lead this machine on to
        // another step. The swap comes after the 60 frames, which leaves the opening move's own
        // ActionDone as the last event for a test to find.
        Scenario()->SetGraph(loader.Parse(R"(<scxml version="1" initial="Idle">
  <datamodel><data id="lookTarget" type="object"/></datamodel>
  <state id="Idle"/>
</scxml>)", "look.xml"));
    }
    engine::GameObject* LookTarget() { return Scenario()->GetObject("lookTarget").Get(); }
};

// Every finished posture move tells the story (the one at start too), one bed is shown, and
// the face view follows the posture.
TEST_F(NS3AHandlerTest, SetPatient1SwapsTheBedsAndEachMoveSendsActionDone) {
    EXPECT_EQ(Last(), "ActionDone");
    EXPECT_TRUE(handler->bed1SitGO->activeSelf());
    EXPECT_FALSE(handler->bed1SleepGO->activeSelf());
    // Covers the ActionDone left by the opening move; without it the check after the next move
    // would pass even if that move sent nothing.
    echo->SendEvent("BackAction");
    handler->SetPatient1(false);
    Frames(60);
    EXPECT_EQ(Last(), "ActionDone");
    EXPECT_FALSE(handler->bed1SitGO->activeSelf());
    EXPECT_TRUE(handler->bed1SleepGO->activeSelf());
    EXPECT_EQ(handler->currentBed1.Get(), handler->bed1SleepGO.Get());
    EXPECT_TRUE(handler->patient1Animation->IsPlaying("IdleBreathing_Lay"));
    // Lying is the tween's `from` end, so the move to the bed has to finish exactly there.
    EXPECT_EQ(handler->patientTween->gameObject().transform().localPosition(), handler->patientTween->from);
    handler->LookAt_PatientFace();
    EXPECT_EQ(LookTarget(), handler->patient1FaceLayWaypoint.Get());
    // No frames run between this call and the look, so the face view has to follow the requested
    // posture at once, not when the move ends.
    handler->SetPatient1(true);
    handler->LookAt_PatientFace();
    EXPECT_EQ(LookTarget(), handler->patient1FaceSitWaypoint.Get());
}

TEST_F(NS3AHandlerTest, ThePatientsClipsFollowTheOperations) {
    auto* patient = handler->patient1Animation.Get();
    struct Case {
        std::function<void(NS3A_SceneHandler&)> op;
        const char* playing;
    };
    // The cases share one handler with no reset, so each clip must take over from the one before.
    // Keep a lift last: the wait after the loop expects a lift to run out into IdleBreathing_Lay.
    const Case cases[] = {
        {[](NS3A_SceneHandler& h) { h.PatientRestless(); }, "Restless_45Degree"},
        {[](NS3A_SceneHandler& h) { h.PatientIdle(); }, "IdleBreathing_45Degree"},
        {[](NS3A_SceneHandler& h) { h.LiftPatientLeftArm(); }, "LiftLeftArm_Lay"},
        {[](NS3A_SceneHandler& h) { h.LiftPatientRightLeg(); }, "LiftRightLeg_Lay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        c.op(*handler);
        Frames(30);
        EXPECT_TRUE(patient->IsPlaying(c.playing));
    }
    Frames(240);  // a lift goes back to lying still
    EXPECT_TRUE(patient->IsPlaying("IdleBreathing_Lay"));

    // The eyes hold: shut at 0.4 of the clip, open at 0.6.
    for (bool close : {true, false}) {
        float at = close ? 0.4f : 0.6f;
        if (close) handler->CloseEye();
        else handler->OpenEye();
        Frames(30);
        auto* eyes = patient->State("EyesClosedOpen_45Degree");
        ASSERT_NE(eyes, nullptr);
        // Speed 0 shows that the clip is held at that point and did not merely pass through it
        // when the 30 frames ended.
        EXPECT_EQ(eyes->speed, 0);
        EXPECT_NEAR(eyes->normalizedTime(), at, 1e-4);
    }
}

TEST_F(NS3AHandlerTest, ThePatientTalksOnlyOnHisLinesAndOnlySeated) {
    auto* patient = handler->patient1Animation.Get();
    handler->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Patient1));
    Frames(30);
    EXPECT_TRUE(patient->IsPlaying("Talking_45Degree"));
    handler->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Nurse));
    Frames(30);
    EXPECT_TRUE(patient->IsPlaying("IdleBreathing_45Degree"));
    // Checked as well as the idle clip, because the talk clip could otherwise still be running
    // beside it.
    EXPECT_FALSE(patient->IsPlaying("Talking_45Degree"));
}

// At the third point the doctor leaves without a word to the story; a point that is not
// there is a log line and no walk.
TEST_F(NS3AHandlerTest, TheDoctorLeavesAtPointTwoWithoutAnEvent) {
    auto* walk = Component<NS3A_DoctorMovement>("NS3A_Staff");
    ASSERT_NE(walk, nullptr);
    echo->SendEvent("BackAction");
    walk->StartMoving(0);
    Frames(200);
    EXPECT_EQ(Last(), "ActionDone");
    // This second marker must survive the walk: points count from 0, so 2 is the third one, and
    // BackAction still being last proves its silence.
    echo->SendEvent("BackAction");
    walk->StartMoving(2);
    Frames(200);
    EXPECT_FALSE(walk->doctorGO->activeSelf());
    EXPECT_EQ(Last(), "BackAction");
    // The walk to point 2 hid him. He is shown again before his position is noted, so that the
    // comparison is about a visible doctor who stays put.
    walk->doctorGO->SetActive(true);
    engine::Vec3 at = walk->doctorGO->transform().localPosition();
    walk->StartMoving(7);
    Frames(200);
    EXPECT_EQ(walk->doctorGO->transform().localPosition(), at);
    EXPECT_EQ(Last(), "BackAction");
}

// Each fade ends with ActionDone; faded out, the background lets the taps through.
TEST_F(NS3AHandlerTest, FadesSendActionDoneAndTheClearBackgroundTakesNoTaps) {
    auto* fade = Component<NS3A_FadeControl>("UIRoot/Fade");
    ASSERT_NE(fade, nullptr);
    // Fading in comes first, so the fade out starts from a full alpha of 1 and has a real change
    // to make.
    for (auto [in, alpha] : {std::pair{true, 1.0f}, {false, 0.0f}}) {
        echo->SendEvent("BackAction");
        if (in) fade->FadeIn(0.2f);
        else fade->FadeOut(0.2f);
        Frames(30);
        EXPECT_EQ(Last(), "ActionDone");
        EXPECT_FLOAT_EQ(fade->backgroundSprite->alpha(), alpha);
        EXPECT_EQ(fade->backgroundSprite->raycastTarget, in);
    }
}

TEST_F(NS3AHandlerTest, ContinueHidesItselfAndMovesTheStoryOnOnce) {
    for (const char* name : {"UIRoot/Continue", "UIRoot/Continue2"}) {
        SCOPED_TRACE(name);
        Object(name)->SetActive(true);
        Frames(1);
        // Sent anew for each button, so the NextAction left by the first cannot satisfy the check
        // on the second.
        echo->SendEvent("BackAction");
        Tap(std::string(name) + "/Button");
        Frames(1);
        EXPECT_EQ(Last(), "NextAction");
        EXPECT_FALSE(Object(name)->activeSelf());
    }
}

// The vest breathes in step with the patient; a frame with no patient clip playing keeps
// what is matched instead of forgetting it.
TEST_F(NS3AHandlerTest, PropsFollowThePatientsClipAndKeepItWhenNonePlays) {
    handler->bodyVestGO->SetActive(true);
    Frames(1);
    auto* fix = handler->bodyVestGO->GetComponent<NS3A_FixPropsAnimation>();
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->patientAnimation, "IdleBreathing_45Degree");
    EXPECT_EQ(fix->propsAnimation, "prop_breathing");
    // Leaves no patient clip playing for two frames; the match must still name the breathing clip,
    // and the next operation must then replace it.
    handler->patient1Animation->Stop();
    Frames(2);
    EXPECT_EQ(fix->patientAnimation, "IdleBreathing_45Degree");
    handler->PatientRestless();
    Frames(2);
    EXPECT_EQ(fix->patientAnimation, "Restless_45Degree");
    // Compares `time`, not the normalized time, so the prop has to stand at the same moment as the
    // patient's clip even after a change of clip.
    EXPECT_FLOAT_EQ(fix->thisAnimation->State("prop_breathing")->time,
                    handler->patient1Animation->State("Restless_45Degree")->time);
}

}  // namespace
