#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/wardsim/driver/Script.h"
#include "engine/fsm/StateMachine.h"
#include "engine/widgets/UIRoot.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/scenarios/ns3a/NS3A_SceneHandler.h"

// The diabetes storyline itself, from the menu's scene load and from a quick save, played with
// the perfect playthrough's own steps.
namespace {

std::string Playthrough(const char* name) {
    const char* content = std::getenv("WARDSIM_CONTENT_DIR");
    std::ifstream file(std::string(content ? content : "content") + "/../tests/playthroughs/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class NS3AStoryTest : public wardtest::GameTest {
protected:
    static constexpr const char* kNext = "UIRoot/Panel_Dialog/Box/NextButton";
    const std::string perfect = Playthrough("NS3A_perfect.script");

    // Loads the scene through the level manager as the menu does, from whatever quick save the
    // preferences hold.
    static void Open(engine::Engine& e, wardsim::Driver& d) {
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        e.Tick(0);
        ward::ManagerCenter::levelManager().Initialize();
        ward::ManagerCenter::levelManager().LoadScene(ward::Enums::Scene::NS3A);
        d.Seconds(1);
    }
    void Save(int section, int score, int total) {
        prefs().SetInt("NS3A_CurrentScenario", section);
        prefs().SetInt("NS3A_CurrentScore", score);
        prefs().SetInt("NS3A_TotalScore", total);
    }
    // Plays the perfect run's lines from `from` up to (not including) `to`.
    void Play(wardsim::Driver& d, const std::string& from, const std::string& to) {
        auto a = perfect.find(from), b = perfect.find(to);
        ASSERT_NE(a, std::string::npos) << from;
        ASSERT_NE(b, std::string::npos) << to;
        std::string error;
        auto script = wardsim::Script::Parse(perfect.substr(a, b - a), "NS3A_perfect.script", error);
        ASSERT_TRUE(script) << error;
        std::ostringstream err;
        ASSERT_EQ(script->Play(d, err), 0) << err.str();
    }
    std::string State() { return std::string(driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>()->CurrentState()); }
};

// Resumed at a section, the story starts there with the saved score and the patient as that
// section has him: seated, or in section 3 laid flat (that move's ActionDone is waited for).
TEST_F(NS3AStoryTest, ResumesAtTheSavedSectionWithThePatientAsItHasHim) {
    struct Case {
        int section;
        const char* state;
        bool sitting;
    };
    for (const Case& c : {Case{2, "S2_N1", true}, Case{3, "S3_N1", false}}) {
        SCOPED_TRACE(c.section);
        Save(c.section, 40, 50);
        Open(engine, driver);
        driver.Seconds(1);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(driver.FindPath("SceneInitializer")->GetComponent<ward::NS3A_SceneHandler>()->isSit, c.sitting);
        EXPECT_FALSE(driver.FindPath("UIRoot/Panel_PreBrief") && driver.FindPath("UIRoot/Panel_PreBrief")->activeInHierarchy());
        EXPECT_EQ(Global("currentScenario"), c.section);
        EXPECT_EQ(Global("currentScore"), 40);
        EXPECT_EQ(Global("totalScore"), 50);
    }
}

// Section 1 played in one app leaves the quick save of section 2; a fresh app on the same data
// directory resumes there and plays on to the summary with the whole run's total.
TEST_F(NS3AStoryTest, AQuickSaveInSection2ResumesInAFreshAppAndPlaysToTheSummary) {
    Open(engine, driver);
    ASSERT_NO_FATAL_FAILURE(Play(driver, "# ---- Section 1", "# ---- Section 2"));
    auto r = driver.WaitVisible(kNext, false, 900);  // section 2's first line
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(prefs().GetInt("NS3A_CurrentScenario"), 2);
    EXPECT_EQ(prefs().GetInt("NS3A_CurrentScore"), 40);
    EXPECT_EQ(prefs().GetInt("NS3A_TotalScore"), 40);

    ward::ManagerCenter::Reset();
    {
        engine::Engine fresh;  // the current engine while it lives
        fresh.application().SetScreenSize(1280, 720);
        fresh.Service<engine::Platform>().UseDataDirectory(data.path());
        ward::RegisterGameContent(fresh);
        fresh.CreateObject("UIRoot")->AddComponent<engine::UIRoot>();
        wardsim::Driver d{fresh};
        Open(fresh, d);
        ASSERT_NO_FATAL_FAILURE(Play(d, "# ---- Section 2", "# ---- The summary"));
        auto shown = d.WaitVisible("UIRoot/Panel_Summary", false, 60);
        ASSERT_TRUE(shown.ok) << shown.error;
        EXPECT_EQ(d.ReadLabel("UIRoot/Panel_Summary/Window/NewScoreLabel", false).value_or(""), "160 / 160");
        ward::ManagerCenter::Reset();
    }
}

// The closing line follows the score: full (160), a pass (112 or more) or a poor run, each its
// own. Section 3 is played from its quick save with every answer right (60 points).
TEST_F(NS3AStoryTest, TheClosingLineFitsTheResult) {
    const std::pair<int, const char*> cases[] = {
        {100, "Excellent work. You recognised DKA, assessed every system at risk, set his insulin safely and saw him through to recovery."},
        {52, "Well done: you saw him through his DKA. Look again at the rationales of the steps you missed."},
        {51, "He has recovered, but several steps were missed today. Go through the rationales in the debrief, then try the scenario again."},
    };
    for (auto [saved, line] : cases) {
        SCOPED_TRACE(saved);
        Save(3, saved, 100);
        Open(engine, driver);
        ASSERT_NO_FATAL_FAILURE(Play(driver, "# ---- Section 3", "wait-text UIRoot/Panel_Dialog/Box/Text \"Excellent work."));
        auto r = driver.WaitVisible(kNext, false, 900);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Global("currentScore"), saved + 60);
        EXPECT_EQ(Text("UIRoot/Panel_Dialog/Box/Text"), line);
    }
}

}  // namespace
