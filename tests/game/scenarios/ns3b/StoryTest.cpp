#include <gtest/gtest.h>

#include "engine/fsm/StateMachine.h"
#include "engine/widgets/Label.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns3b/NS3B_SceneHandler.h"

namespace {

// The storyline resumed from a quick save: from section 2 on she sits up (in section 2 the
// story sits her up itself), and the saved section starts with the saved score.
class NS3BStoryTest : public wardtest::GameTest, public ::testing::WithParamInterface<int> {
protected:
    void Start(int section, int score, int total) {
        prefs().SetInt("NS3B_CurrentScenario", section);
        prefs().SetInt("NS3B_CurrentScore", score);
        prefs().SetInt("NS3B_TotalScore", total);
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        engine.scenes().LoadScene("NS3B");
        ward::ManagerCenter::levelManager().Initialize();
        ward::ManagerCenter::gameManager()->LoadSceneConfig();
        driver.Seconds(1);
    }
};

// A new game (section 1) waits on the pre-brief until its Start; a resumed one goes straight on.
TEST_P(NS3BStoryTest, ResumesAtTheSavedSection) {
    const int section = GetParam();
    const char* first[] = {"", "S1_N1", "S2_N1", "S3_D1"};
    Start(section, 40, 50);
    auto* brief = driver.FindPath("UIRoot/Panel_PreBrief");  // made when first shown
    ASSERT_EQ(brief && brief->activeInHierarchy(), section == 1);
    if (section == 1) {
        EXPECT_EQ(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState(), "PreBrief");
        EXPECT_EQ(driver.FindPath("UIRoot/Panel_PreBrief/Window/Title")->GetComponent<engine::Label>()->text(),
                  "Compartment syndrome after a tibial fracture");
        ASSERT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton"));
        driver.Frames(2);
        EXPECT_FALSE(brief->activeInHierarchy());
    }
    auto* handler = driver.FindPath("SceneInitializer")->GetComponent<ward::NS3B_SceneHandler>();
    EXPECT_EQ(handler->isSitting(), section == 3);
    EXPECT_EQ(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState(), first[section]);
    EXPECT_EQ(Global("currentScenario"), section);
    if (section > 1) {
        EXPECT_EQ(Global("currentScore"), 40);
        EXPECT_EQ(Global("totalScore"), 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, NS3BStoryTest, ::testing::Values(1, 2, 3));

}  // namespace
