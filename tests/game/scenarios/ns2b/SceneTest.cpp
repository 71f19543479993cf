#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/fsm/StateMachine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/scenarios/ScenarioFixture.h"
#include "game/scenarios/ns2b/NS2B_PanelImgDesc.h"
#include "game/scenarios/ns2b/NS2B_SceneHandler.h"

namespace {

// The appendicitis scene's handler on the real scene, its storyline held back.
class NS2BHandlerTest : public wardtest::ScenarioTest {
protected:
    NS2BHandlerTest() : ScenarioTest("NS2B") {}
    ward::NS2B_SceneHandler* handler = nullptr;
    void SetUp() override {
        ScenarioTest::SetUp();
        handler = Component<ward::NS2B_SceneHandler>("SceneInitializer");
        ASSERT_NE(handler, nullptr);
    }
    engine::GameObject* LookTarget() { return Scenario()->GetObject("lookTarget").Get(); }
};

// The face waypoint follows the bed: flat, the lying face; raised, the seated face.
TEST_F(NS2BHandlerTest, ThePatientsFaceWaypointFollowsTheBed) {
    ward::NS2B_SceneHandler* h = handler;
    struct Case {
        std::function<void()> posture;
        bool flat;
    };
    const Case cases[] = {{[h] { h->PatientAnimSetSitPain(); }, false},
                          {[h] { h->PatientAnimSetLay(); }, true},
                          {[h] { h->PatientAnimSetSitDrowsy(); }, false},
                          {[h] { h->PatientAnimSetLayPain(); }, true}};
    for (const Case& c : cases) {
        c.posture();
        Frames(1);
        EXPECT_EQ(handler->bedFlat->activeSelf(), c.flat);
        EXPECT_EQ(handler->bedInclined->activeSelf(), !c.flat);
        handler->LookAt_PatientFace();
        EXPECT_EQ(LookTarget(), c.flat ? handler->patientFaceLaydownWaypoint.Get() : handler->patientFaceSitWaypoint.Get());
    }
}

// Into the gown: only the gown model shows, and it takes the current posture at once.
TEST_F(NS2BHandlerTest, TheGownTakesThePostureAtOnce) {
    handler->PatientAnimSetSitPain();
    Frames(40);
    handler->PatientGownChange(true);
    Frames(1);
    EXPECT_TRUE(handler->patientGown->activeSelf());
    EXPECT_FALSE(handler->patientNormal->activeSelf());
    EXPECT_TRUE(handler->patientAnimGown->IsPlaying("SitPain"));
    EXPECT_EQ(handler->curAnim, "SitPain");
}

// Each phase loads the description panel (heading, an empty line, the text) without showing
// it; the one-frame phase shows its picture steadily, the others alternate every 17 frames.
TEST_F(NS2BHandlerTest, ThePhasesLoadTheDescriptionPanel) {
    auto* panel = handler->panelImgDesc.Get();
    ASSERT_NE(panel, nullptr);
    ward::NS2B_SceneHandler* h = handler;
    struct Case {
        std::function<void()> load;
        const char* starts;
        const char* frame0;
        const char* frame1;
    };
    const Case cases[] = {
        {[h] { h->ImgAnimSetObstruction(); }, "Obstruction Phase\n\nObstruction of the proximal lumen", "AppendixObs2", "AppendixObs2"},
        {[h] { h->ImgAnimSetDistention(); }, "Distention Phase\n\nFollowing obstruction, ", "AppendixObs2", "AppendixDistention"},
        {[h] { h->ImgAnimSetNecrosis(); }, "Necrosis Phase\n\nAs the purulent exudate forms, it is filled with pus and causes",
         "AppendixDistention", "AppendixNecrosis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts);
        c.load();
        EXPECT_FALSE(panel->gameObject().activeSelf());
        EXPECT_EQ(panel->lblDescription->text().rfind(c.starts, 0), 0u) << panel->lblDescription->text();
        panel->gameObject().SetActive(true);
        Frames(1);
        EXPECT_EQ(panel->imgSprite->spriteName(), c.frame0);
        Frames(17);
        EXPECT_EQ(panel->imgSprite->spriteName(), c.frame1);
        panel->Hide();
    }
    // The spelling of the texts the scene shows is corrected.
    for (const char* wrong : {"Follow obstruction", "This cause ", "odema"}) {
        handler->ImgAnimSetDistention();
        EXPECT_EQ(panel->lblDescription->text().find(wrong), std::string::npos) << wrong;
    }
}

// The storyline resumed from a quick save: section 2 starts sitting up in his own clothes,
// section 3 in the gown with the second case note; a new game waits on the pre-brief.
class NS2BStoryTest : public wardtest::GameTest, public ::testing::WithParamInterface<int> {
protected:
    void Start(int section, int score, int total) {
        prefs().SetInt("NS2B_CurrentScenario", section);
        prefs().SetInt("NS2B_CurrentScore", score);
        prefs().SetInt("NS2B_TotalScore", total);
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        engine.scenes().LoadScene("NS2B");
        ward::ManagerCenter::levelManager().Initialize();
        ward::ManagerCenter::gameManager()->LoadSceneConfig();
        driver.Seconds(1);
    }
};

TEST_P(NS2BStoryTest, ResumesAtTheSavedSection) {
    const int section = GetParam();
    const char* first[] = {"", "S1_N1", "S2_D1", "S3_N1"};
    Start(section, 80, 90);
    auto* brief = driver.FindPath("UIRoot/Panel_PreBrief");
    ASSERT_EQ(brief && brief->activeInHierarchy(), section == 1);
    if (section == 1) {
        EXPECT_EQ(driver.FindPath("UIRoot/Panel_PreBrief/Window/Title")->GetComponent<engine::Label>()->text(),
                  "Acute appendicitis, before and after surgery");
        ASSERT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton"));
        driver.Frames(2);
    }
    auto* fsm = driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>();
    auto* handler = driver.FindPath("SceneInitializer")->GetComponent<ward::NS2B_SceneHandler>();
    EXPECT_EQ(fsm->CurrentState(), first[section]);
    EXPECT_EQ(Global("currentScenario"), section);
    EXPECT_EQ(handler->wearingGown(), section == 3);
    EXPECT_EQ(handler->bedFlat->activeSelf(), section == 1);
    EXPECT_EQ(handler->curAnim, section == 1 ? "LayPain" : section == 2 ? "SitPain" : "SitDrowsy");
    if (section > 1) {
        EXPECT_EQ(Global("currentScore"), 80);
        EXPECT_EQ(Global("totalScore"), 90);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, NS2BStoryTest, ::testing::Values(1, 2, 3));

}  // namespace
