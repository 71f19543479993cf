#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/scenarios/ns1a/NS1A_BedAdjustmentControl.h"

namespace {

// The storyline itself, resumed from a quick save: the scene is put as the earlier sections
// left it (the bed raised from a scene that starts flat, the mask and the leads on) and the
// saved section starts with the saved score.
class StoryTest : public wardtest::GameTest {
protected:
    void Start(int section, int score, int total) {
        prefs().SetInt("NS1A_CurrentScenario", section);
        prefs().SetInt("NS1A_CurrentScore", score);
        prefs().SetInt("NS1A_TotalScore", total);
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        engine.scenes().LoadScene("NS1A");
        ward::ManagerCenter::levelManager().Initialize();
        driver.Seconds(1);
    }
    bool Active(const std::string& path) {
        engine::GameObject* go = driver.FindPath(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(StoryTest, ResumesAtTheSavedSectionWithTheSceneAsItWasLeft) {
    Start(3, 40, 60);
    auto* bed = driver.FindPath("UIRoot/BedExercise")->GetComponent<ward::NS1A_BedAdjustmentControl>();
    EXPECT_TRUE(bed->bed2->activeSelf());
    EXPECT_FALSE(bed->bed1->activeSelf());
    EXPECT_TRUE(Active("NS1A_BedSpace/Patient/Body/Head/OxygenMask"));
    EXPECT_TRUE(Active("NS1A_BedSpace/Patient/MonitoringLeads"));
    EXPECT_TRUE(Active("Sections/Section3"));
    EXPECT_FALSE(Active("Sections/Section1"));
    EXPECT_EQ(Global("currentScore"), 40);
    EXPECT_EQ(Global("totalScore"), 60);
    EXPECT_TRUE(Active("NS1A_Staff/Doctor"));  // walking in: section 3 begins with his review
    EXPECT_EQ(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState(), "S3_DoctorWalk");
}

TEST_F(StoryTest, ANewGameStartsAtTheCallBellWithTheFlatBed) {
    Start(0, 0, 0);
    auto* bed = driver.FindPath("UIRoot/BedExercise")->GetComponent<ward::NS1A_BedAdjustmentControl>();
    EXPECT_TRUE(bed->bed1->activeSelf());
    EXPECT_FALSE(Active("NS1A_BedSpace/Patient/Body/Head/OxygenMask"));
    EXPECT_TRUE(Active("Sections/Section1"));
    EXPECT_EQ(Global("currentScenario"), 1);
    EXPECT_EQ(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState(), "S1_NurseWalk");
}

}  // namespace
