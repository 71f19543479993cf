#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/wardsim/driver/Script.h"
#include "engine/widgets/Label.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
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
        ward::ManagerCenter::gameManager()->LoadSceneConfig();  // the quizzes, as the menu's scene load reads them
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

// A resumed game goes straight on; the heads-up display's Brief shows the pre-brief again, and
// its Start then only closes it (no ActionDone reaches the graph).
TEST_F(StoryTest, AResumedGameShowsThePreBriefOnlyOnRequest) {
    Start(3, 40, 60);
    EXPECT_FALSE(Active("UIRoot/Panel_PreBrief"));
    ASSERT_TRUE(driver.Tap("UIRoot/Panel_BaseUI/BriefButton"));
    ASSERT_TRUE(Active("UIRoot/Panel_PreBrief"));
    auto actionsDone = [] {
        int n = 0;
        for (const auto& e : ward::ManagerCenter::flowManager()->attemptLog().Entries()) n += e.kind == "event" && e.what == "ActionDone";
        return n;
    };
    int before = actionsDone();
    ASSERT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton"));
    driver.Frames(2);
    EXPECT_FALSE(Active("UIRoot/Panel_PreBrief"));
    EXPECT_EQ(actionsDone(), before);
}

// A new game waits on the pre-brief; its Start begins the storyline.
TEST_F(StoryTest, ANewGameStartsAtTheCallBellWithTheFlatBedAfterThePreBrief) {
    Start(0, 0, 0);
    auto* graph = driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>();
    EXPECT_EQ(graph->CurrentState(), "PreBrief");
    ASSERT_TRUE(Active("UIRoot/Panel_PreBrief"));
    EXPECT_EQ(driver.FindPath("UIRoot/Panel_PreBrief/Window/Title")->GetComponent<engine::Label>()->text(),
              "Acute severe asthma on the ward");
    // The back key asks, as anywhere in play; Cancel leaves the pre-brief as it was.
    driver.Back();
    driver.Frames(2);
    ASSERT_TRUE(Active("UIRoot/Panel_Confirmation/Window"));
    ASSERT_TRUE(driver.Tap("UIRoot/Panel_Confirmation/Window/CancelButton"));
    driver.Frames(2);
    EXPECT_TRUE(Active("UIRoot/Panel_PreBrief"));
    EXPECT_EQ(graph->CurrentState(), "PreBrief");
    ASSERT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton"));
    driver.Seconds(1);
    EXPECT_FALSE(Active("UIRoot/Panel_PreBrief"));
    auto* bed = driver.FindPath("UIRoot/BedExercise")->GetComponent<ward::NS1A_BedAdjustmentControl>();
    EXPECT_TRUE(bed->bed1->activeSelf());
    EXPECT_FALSE(Active("NS1A_BedSpace/Patient/Body/Head/OxygenMask"));
    EXPECT_TRUE(Active("Sections/Section1"));
    EXPECT_EQ(Global("currentScenario"), 1);
    EXPECT_EQ(graph->CurrentState(), "S1_NurseWalk");
}

// The graph's exercises score through ScoreExercise: resumed at their section, the mistakes
// playthrough's taps of that section leave each try in the attempt log, and the section's
// scores are the playthrough's own (its expect-var lines).
TEST_F(StoryTest, TheExercisesTriesAreInTheAttemptLog) {
    struct Case {
        int section, score, total;  // at the section's start in the mistakes run
        const char* from;
        const char* to;
        const char* exercise;
        std::vector<std::pair<int, bool>> tries;
    };
    const Case cases[] = {
        {0, 0, 0, "# ---- Section 1", "# ---- Section 2", "bed", {{1, false}, {2, true}}},
        {4, 50, 80, "# ---- Section 4", "# ---- Section 5", "lungs", {{1, false}, {2, false}}},
    };
    const char* content = std::getenv("WARDSIM_CONTENT_DIR");
    std::ifstream file(std::string(content ? content : "content") + "/../tests/playthroughs/NS1A_mistakes.script");
    std::stringstream text;
    text << file.rdbuf();
    std::string all = text.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exercise);
        Start(c.section, c.score, c.total);
        auto from = all.find(c.from), to = all.find(c.to);
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        std::string error;
        auto script = wardsim::Script::Parse(all.substr(from, to - from), "NS1A_mistakes.script", error);
        ASSERT_TRUE(script) << error;
        std::ostringstream err;
        ASSERT_EQ(script->Play(driver, err), 0) << err.str();
        std::vector<std::pair<int, bool>> tries;
        for (const auto& e : ward::ManagerCenter::flowManager()->attemptLog().Entries())
            if (e.kind == "try" && e.what == c.exercise) tries.emplace_back(e.value, e.correct);
        EXPECT_EQ(tries, c.tries);
    }
}

// The closing line follows the score: a full score, a pass (98 or more) and a poor run each have
// their own. Section 5 is played from its quick save with every answer right (30 points).
struct Closing {
    int saved;
    const char* line;
};
void PrintTo(const Closing& c, std::ostream* os) { *os << "saved " << c.saved; }

class ClosingTest : public StoryTest, public testing::WithParamInterface<Closing> {
protected:
    static constexpr const char* kNext = "UIRoot/Panel_Dialog/Box/NextButton";
    // Through the level manager, which reads the scene's quiz document as the menu's load does.
    void Resume5(int score) {
        prefs().SetInt("NS1A_CurrentScenario", 5);
        prefs().SetInt("NS1A_CurrentScore", score);
        prefs().SetInt("NS1A_TotalScore", 110);
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        engine.Tick(0);
        ward::ManagerCenter::levelManager().Initialize();
        ward::ManagerCenter::levelManager().LoadScene(ward::Enums::Scene::NS1A);
        driver.Seconds(1);
    }
    void Next() {
        auto r = driver.WaitVisible(kNext, false, 900);
        ASSERT_TRUE(r.ok) << r.error;
        Tap(kNext);
    }
    // Answers the quiz on `panel` right, then dismisses the verdict and the rationale.
    void Answer(const std::string& panel, std::vector<std::string> options) {
        auto r = driver.WaitVisible(panel, false, 900);
        ASSERT_TRUE(r.ok) << r.error;
        for (const std::string& o : options) Tap(o, true);
        Tap(panel + "/Window/SubmitButton");
        Next();
        Next();
    }
};

TEST_P(ClosingTest, TheClosingLineFitsTheResult) {
    Resume5(GetParam().saved);
    Next();  // is it working?
    Answer("UIRoot/Panel_MCQ", {"08:25 to 08:40, 15 to 30 minutes after the start"});
    Next();  // he breathes better
    Next();  // the new readings
    Answer("UIRoot/Panel_MCQ", {"Each drug signed on the chart now, and his observations before and after"});
    Next();  // the plan, after the doctor's walk
    Next();  // going home
    Answer("UIRoot/Panel_MSQ", {"His inhaler technique checked and shown back", "A written personal asthma action plan",
                                "A GP review within two working days"});
    Next();  // the student
    Next();  // the patient
    auto r = driver.WaitVisible(kNext, false, 900);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Global("currentScore"), GetParam().saved + 30);
    EXPECT_EQ(Text("UIRoot/Panel_Dialog/Box/Text"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ClosingTest,
    testing::Values(
        Closing{110, "Excellent work today. You recognised a severe attack early, got help at once and kept him safe at every step."},
        Closing{68, "Well done: you recognised a severe attack and got him the help he needed. Look again at the rationales of the steps you missed."},
        Closing{67, "He is safer now, but several steps were missed today. Go through the rationales in the debrief, then try the scenario again."}),
    [](const testing::TestParamInfo<Closing>& info) { return "Final" + std::to_string(info.param.saved + 30); });

}  // namespace
