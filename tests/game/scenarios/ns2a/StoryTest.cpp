#include <gtest/gtest.h>

#include "engine/fsm/StateMachine.h"
#include "engine/widgets/Label.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/scenarios/ns2a/NS2A_SceneHandler.h"

namespace {

// The storyline resumed from a quick save: from section 2 on he is in his gown, lying flat,
// with the doctor at the bedside, and the saved section starts with the saved score.
class NS2AStoryTest : public wardtest::GameTest, public ::testing::WithParamInterface<int> {
protected:
    void Start(int section, int score, int total) {
        prefs().SetInt("NS2A_CurrentScenario", section);
        prefs().SetInt("NS2A_CurrentScore", score);
        prefs().SetInt("NS2A_TotalScore", total);
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        engine.scenes().LoadScene("NS2A");
        ward::ManagerCenter::levelManager().Initialize();
        ward::ManagerCenter::gameManager()->LoadSceneConfig();
        driver.Seconds(1);
    }
    std::string State() {
        return std::string(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState());
    }
};

// A new game waits on the pre-brief until its Start, in his own clothes; a resumed one goes
// straight on as the earlier sections left him.
TEST_P(NS2AStoryTest, ResumesAtTheSavedSection) {
    const int section = GetParam();
    const char* first[] = {"", "S1_N1", "S2_D1", "S3_D1"};
    Start(section, 40, 50);
    auto* brief = driver.FindPath("UIRoot/Panel_PreBrief");  // made when first shown
    ASSERT_EQ(brief && brief->activeInHierarchy(), section == 1);
    if (section == 1) {
        EXPECT_EQ(State(), "PreBrief");
        EXPECT_EQ(driver.FindPath("UIRoot/Panel_PreBrief/Window/Title")->GetComponent<engine::Label>()->text(),
                  "A bleeding peptic ulcer");
        ASSERT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton"));
        driver.Frames(2);
        EXPECT_FALSE(brief->activeInHierarchy());
    }
    auto* handler = driver.FindPath("SceneInitializer")->GetComponent<ward::NS2A_SceneHandler>();
    EXPECT_EQ(handler->wearingGown(), section > 1);
    EXPECT_EQ(handler->patientNormal->activeSelf(), section == 1);
    EXPECT_TRUE(handler->bedFlat->activeSelf());
    EXPECT_FALSE(handler->bedInclined->activeSelf());
    EXPECT_EQ(handler->curAnim, section == 1 ? "Lay" : "LayPain");
    EXPECT_EQ(handler->doctorGO->activeSelf(), section > 1);
    EXPECT_EQ(State(), first[section]);
    EXPECT_EQ(Global("currentScenario"), section);
    if (section > 1) {
        EXPECT_EQ(Global("currentScore"), 40);
        EXPECT_EQ(Global("totalScore"), 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, NS2AStoryTest, ::testing::Values(1, 2, 3));

}  // namespace
