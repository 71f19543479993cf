/*
 * Runs the scene's handler directly, then the storyline as a player meets it. The handler tests
 * take the scene as the shared fixture prepares it, call the handler's methods and read the effect
 * from the animations, a published scene variable or the last event. The story tests write a save
 * into the preferences first and load the scene themselves, so the state machine picks its entry
 * state from that save. Time moves only when a test advances seconds or frames, so each check
 * follows such a step wherever the effect needs one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "NS1BFixture.h"
#include "engine/widgets/Label.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/scenarios/ns1b/NS1B_SceneHandler.h"

using namespace ward;

namespace {

class HandlerTest : public wardtest::NS1BTest {
protected:
    NS1B_SceneHandler* handler = nullptr;
    void SetUp() override {
        NS1BTest::SetUp();
        handler = Component<NS1B_SceneHandler>("SceneInitializer");
        // A fatal failure here makes GoogleTest skip the test body, so the tests use the handler
        // without checking it again.
        ASSERT_NE(handler, nullptr);
    }
};

// Each posture is its clip of the pose library; breathless and deteriorating look the same.
TEST_F(HandlerTest, PosturesCrossFadeToTheirClips) {
    // A lambda cannot capture a member by name, so the pointer is copied into a local that each
    // case holds by value.
    NS1B_SceneHandler* h = handler;
    const std::pair<std::function<void()>, const char*> cases[] = {{[h] { h->PatientAnimSetSit(); }, "SitDown"},
                                                                   {[h] { h->PatientAnimSetNormal(); }, "LieDown"},
                                                                   {[h] { h->PatientAnimSetBreathless(); }, "SitDownPain"},
                                                                   {[h] { h->PatientAnimSetDeteoriate(); }, "SitDownPain"}};
    engine::Animation* patient = handler->patientAnimation.Get();
    ASSERT_NE(patient, nullptr);
    // The last two cases share a clip, so the fourth asks for the pose already playing and expects
    // it to stay.
    for (const auto& [posture, clip] : cases) {
        SCOPED_TRACE(clip);
        posture();
        driver.Seconds(1);  // past the half-second fade
        EXPECT_TRUE(patient->IsPlaying(clip));
    }
}

TEST_F(HandlerTest, TalkAnimationsFollowTheSpeaker) {
    engine::Animation* doctor = handler->doctorAnimation.Get();
    engine::Animation* nurse = handler->nurseAnimation.Get();
    handler->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Doctor));
    driver.Seconds(0.5f);
    EXPECT_TRUE(doctor->IsPlaying("Talk"));
    EXPECT_TRUE(nurse->IsPlaying("Idle"));
    handler->SetTalkAnimation(static_cast<int>(Enums::DialogPortrait::Nurse));
    driver.Seconds(0.5f);
    EXPECT_TRUE(nurse->IsPlaying("Talk"));
    EXPECT_TRUE(doctor->IsPlaying("Idle"));
    // -1 stands for no speaker: the nurse, who was talking last, must fall back to Idle.
    handler->SetTalkAnimation(-1);
    driver.Seconds(0.5f);
    EXPECT_TRUE(nurse->IsPlaying("Idle"));
}

// The storyline reaches the doctor by the variable the handler publishes.
TEST_F(HandlerTest, PublishesTheDoctorAndEndsAStepOnItsButton) {
    EXPECT_EQ(Scenario()->GetObject("doctorGO").Get(), handler->doctorGO.Get());
    handler->OnBtnActionDone();
    EXPECT_EQ(Last(), "ActionDone");
}

// The storyline resumed from a quick save: the saved section with its score, the patient
// sitting up and the doctor at the bedside, as the earlier sections left them.
class StoryTest : public wardtest::GameTest {
protected:
    // The preferences are written before the managers are requested and the scene is loaded, so
    // whatever reads the save on the way finds these values. Section 0 with no points is a new
    // game.
    void Start(int section, int score, int total) {
        prefs().SetInt("NS1B_CurrentScenario", section);
        prefs().SetInt("NS1B_CurrentScore", score);
        prefs().SetInt("NS1B_TotalScore", total);
        ManagerCenter::gameManager();
        ManagerCenter::flowManager();
        engine.Tick(0);
        engine.scenes().LoadScene("NS1B");
        ManagerCenter::levelManager().Initialize();
        ManagerCenter::gameManager()->LoadSceneConfig();
        driver.Seconds(1);
    }
    // Call Start first: the lookups are dereferenced unchecked and need the loaded scene.
    std::string State() { return std::string(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState()); }
};

TEST_F(StoryTest, ResumesAtTheSavedSection) {
    Start(3, 45, 60);
    EXPECT_EQ(State(), "S3_D1");
    auto* brief = driver.FindPath("UIRoot/Panel_PreBrief");  // made when first shown
    EXPECT_FALSE(brief && brief->activeInHierarchy());        // only on request
    EXPECT_EQ(Global("currentScore"), 45);
    EXPECT_EQ(Global("totalScore"), 60);
    EXPECT_TRUE(driver.FindPath("NS1B_Staff/Doctor")->activeInHierarchy());
    EXPECT_TRUE(driver.FindPath("NS1B_BedSpace/Patient")->GetComponent<engine::Animation>()->IsPlaying("SitDown"));
}

TEST_F(StoryTest, ANewGameStartsWithTheNursesHandoverAfterThePreBrief) {
    Start(0, 0, 0);
    EXPECT_EQ(State(), "PreBrief");
    ASSERT_TRUE(driver.FindPath("UIRoot/Panel_PreBrief")->activeInHierarchy());
    EXPECT_EQ(driver.FindPath("UIRoot/Panel_PreBrief/Window/Title")->GetComponent<engine::Label>()->text(),
              "A flare of systemic lupus erythematosus");
    ASSERT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton"));
    driver.Frames(2);
    EXPECT_EQ(State(), "S1_N1");
    // The save held section 0, so the 1 comes from leaving the pre-brief.
    EXPECT_EQ(Global("currentScenario"), 1);
    EXPECT_FALSE(driver.FindPath("NS1B_Staff/Doctor")->activeInHierarchy());  // hidden until called
}

}  // namespace
