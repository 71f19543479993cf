// The whole storyline on one device, for each role, played by a small auto-player that answers
// whatever the story shows: a perfect run ends at the summary with 130 of 130, a run with
// mistakes with the points its mistakes leave. The partner's progress is reported to the
// partner-message control as the room server would.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/StateMachine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Toggle.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/multiplayer/MultiPlayMsgControl.h"
#include "game/multiplayer/NetworkManager.h"
#include "game/scenarios/ns5a/NS5A_3LeadQuiz.h"
#include "game/scenarios/ns5a/NS5A_BigValveMask.h"
#include "game/scenarios/ns5a/NS5A_CheckPriorityControl.h"
#include "game/scenarios/ns5a/NS5A_PIC_Manager.h"
#include "game/scenarios/ns5a/NS5A_PickRelay.h"
#include "game/scenarios/ns5a/NS5A_Scene.h"
#include "game/scenarios/ns5a/NS5A_SceneHandler.h"
#include "game/scenarios/ns5a/NS5A_TextureQuestionControl.h"
#include "game/scenarios/ns5a/NS5A_VitalSignControl.h"

using namespace ward;

namespace {

constexpr const char* kNext = "UIRoot/Panel_Dialog/Box/NextButton";
constexpr const char* kBox = "UIRoot/Panel_Dialog/Box";
constexpr const char* kDialogText = "UIRoot/Panel_Dialog/Box/Text";
constexpr const char* kTick = "UIRoot/MultiPlayMsg/MsgWindow/TickButton";

// What the player gets wrong first; everything else is right at the first try. The partner's
// part: whether it missed the shockable rhythm at the first try, and, for player 2, whether
// player 1's call was out of order at the first try (its shared result).
struct Playthrough {
    int playerNum;
    bool quiz1Wrong, vitalsWrongTwice, sbarWrong, leadsWrong, rhythmWrong;
    bool partnerRhythmWrong, partnerSbarWrong;
    int score;
    const char* closing;
};

void PrintTo(const Playthrough& p, std::ostream* os) { *os << "player " << p.playerNum << ", " << p.score; }

class NS5AStoryTest : public wardtest::GameTest, public ::testing::WithParamInterface<Playthrough> {
protected:
    engine::StateMachine* story = nullptr;
    std::map<std::string, int> tries;  // wrong answers given, by quiz state
    int syncs = 0;
    bool resultHeard = false, criticalHeard = false;

    void Start(int playerNum) {
        RegisterNS5AScene(engine);
        ManagerCenter::gameManager();
        ManagerCenter::flowManager();
        engine.Tick(0);
        engine.Service<engine::GlobalVariables>().Declare("playerNum", engine::Value(playerNum));
        engine.scenes().LoadScene("NS5A");
        ManagerCenter::levelManager().Initialize();
        ManagerCenter::gameManager()->LoadSceneConfig();
        driver.Seconds(1);
        story = driver.FindPath("SceneInitializer")->GetComponent<engine::StateMachine>();
    }
    template <class T>
    T* C(const char* path) {
        engine::GameObject* go = driver.FindPath(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Visible(const char* path) { return driver.IsVisible(driver.FindPath(path)); }
    void Answer(const char* panel, const std::string& option, bool byText) {
        if (!Visible(panel)) return;
        ASSERT_TRUE(driver.Tap(option, byText).ok) << option;
        ASSERT_TRUE(driver.Tap(std::string(panel) + "/Window/SubmitButton").ok);
    }
    // One step of the player; false once the story has ended.
    bool Step(const Playthrough& run, std::vector<std::string>& lines) {
        std::string st(story->CurrentState());
        if (st == "End") return false;
        if (Visible(kNext)) {
            lines.push_back(Text(kDialogText));
            EXPECT_TRUE(driver.Tap(kNext).ok);
            driver.Frames(2);
            return true;
        }
        if (Visible(kTick)) {
            EXPECT_TRUE(driver.Tap(kTick).ok);
            driver.Frames(2);
            return true;
        }
        // The partner, as the room server would report its progress counter.
        auto* link = C<MultiPlayMsgControl>("UIRoot/MultiPlayMsg");
        if (st.rfind("Sync", 0) == 0 && (st.ends_with("_Lead") || st.ends_with("_Wait"))) {
            int partner = link->CurScenario() + (st.ends_with("_Wait") ? 1 : 0);
            ManagerCenter::networkManager().partnerSce = partner;
            link->OnActionUpdate(partner);
            ++syncs;
        }
        // Without a login the partner's line is not typed (only a room member's window shows
        // it); its tick's NextAction stands in.
        // Player 1's shared call result, as the room echoes it: player 2 hears it while the
        // partner's line is still up, player 1 once it waits for it.
        const bool callClear = run.playerNum == 1 ? !run.sbarWrong : !run.partnerSbarWrong;
        if (!resultHeard && ((st == "Sync2_Partner" && run.playerNum == 2) || st == "Sync2_Heard")) {
            link->OnGameResult(callClear ? "ResultPass" : "ResultFail");
            resultHeard = true;
        }
        if (st.rfind("Sync", 0) == 0 && st.ends_with("_Partner")) ManagerCenter::flowManager()->NextActionCallback();
        // Both answers to the critical question known: the same branch on both devices.
        if (!criticalHeard && (st == "S3_CriticalRight" || st == "S3_CriticalMissed")) {
            EXPECT_EQ(st == "S3_CriticalMissed", run.rhythmWrong);
            link->OnCriticalQuestion(run.rhythmWrong || run.partnerRhythmWrong ? 0 : 1);
            criticalHeard = true;
        }
        bool talking = Visible(kBox);
        if (st == "PreBrief" && Visible("UIRoot/Panel_PreBrief")) {
            EXPECT_TRUE(driver.Tap("UIRoot/Panel_PreBrief/Window/StartButton").ok);
        } else if (st == "S1_Notes" && Visible("UIRoot/Panel_CaseNote")) {
            EXPECT_TRUE(driver.Tap("UIRoot/Panel_CaseNote/Folder/CloseButton").ok);
        } else if (st == "S1_Q1" && !talking && Visible("UIRoot/Panel_MCQ")) {
            bool wrong = run.quiz1Wrong && tries[st]++ == 0;
            Answer("UIRoot/Panel_MCQ", wrong ? "No: nothing by mouth is allowed after midnight"
                                             : "Yes: food stopped over 6 hours and clear fluids over 2 hours before", true);
        } else if (st == "S1_Q2" && !talking) {
            Answer("UIRoot/Panel_MCQ", "His identity, site, procedure, consent and allergies", true);
        } else if (st == "S2_Q3" && !talking) {
            Answer("UIRoot/Panel_MCQ", "7: high; an emergency response with critical care skills", true);
        } else if (st == "S3_Q4" && !talking) {
            bool wrong = run.rhythmWrong && tries[st]++ == 0;
            Answer("UIRoot/Panel_MCQImage", std::string("UIRoot/Panel_MCQImage/Window/ImageGrid/Option") + (wrong ? "1" : "3"), false);
        } else if (st == "S3_Q5" && !talking) {
            Answer("UIRoot/Panel_MCQ", "1 mg IV now, as soon as access is gained, then every 3 to 5 minutes", true);
        } else if (st == "S2_Priority" && !Visible("UIRoot/PickBlocker")) {
            auto* c = C<NS5A_CheckPriorityControl>("UIRoot/PriorityExercise");
            auto r = driver.Tap3D(c->importantToCheck[static_cast<std::size_t>(c->picks() % 2)]->name());
            EXPECT_TRUE(r.ok) << r.error;
        } else if (st == "S2_Vitals" && !Visible("UIRoot/PickBlocker")) {
            auto* c = C<NS5A_VitalSignControl>("UIRoot/VitalsExercise");
            if (c->picks() < 3) {
                int i = run.vitalsWrongTwice ? 3 + c->picks() : c->picks();  // wrong: 3, 4 and then 0
                if (run.vitalsWrongTwice && c->picks() == 2) i = 0;
                auto r = driver.Tap3D(c->vitalSign[static_cast<std::size_t>(i)]->name());
                EXPECT_TRUE(r.ok) << r.error;
            } else if (Visible("UIRoot/VitalsExercise/SubmitButton")) {
                EXPECT_TRUE(driver.Tap("UIRoot/VitalsExercise/SubmitButton").ok);
            }
        } else if (st == "S2_Problems" && !talking) {
            auto* q = C<NS5A_TextureQuestionControl>("UIRoot/ProblemsExercise");
            if (q->counting()) q->allProb[static_cast<std::size_t>(q->found())]->GetComponent<engine::Toggle>()->Set(true);
        } else if (st == "S2_ProblemsAnswers" && Visible("UIRoot/ProblemsExercise/Answers/EndButton")) {
            EXPECT_TRUE(driver.Tap("UIRoot/ProblemsExercise/Answers/EndButton").ok);
        } else if ((st == "S2_Sbar" || st == "S2_SbarAgain") && !talking) {
            auto* m = C<NS5A_PIC_Manager>("UIRoot/SbarExercise");
            int picked = 0;
            for (int x : m->order()) picked += x >= 0;
            bool wrong = run.sbarWrong && st == "S2_Sbar";
            const int order[] = {2, 4, 1, 3}, wrongOrder[] = {4, 2, 1, 3};
            int card = (wrong ? wrongOrder : order)[picked];
            EXPECT_TRUE(driver.Tap("UIRoot/SbarExercise/Grid/Item" + std::to_string(card)).ok);
        } else if ((st == "S2_Leads" || st == "S2_LeadsAlt") && !talking) {
            const char* path = st == "S2_Leads" ? "UIRoot/LeadsExercise" : "UIRoot/LeadsAltExercise";
            auto* q = C<NS5A_SpotQuiz>(path);
            bool wrong = run.leadsWrong && st == "S2_Leads" && q->chancesLeft() == 2;
            const int right[] = {1, 2, 3}, alt[] = {7, 6, 8}, bad[] = {1, 2, 5};
            const int* marks = wrong ? bad : (st == "S2_Leads" ? right : alt);
            EXPECT_TRUE(driver.Tap(std::string(path) + "/Spot" + std::to_string(marks[q->marked()])).ok);
        } else if (st == "S3_Mask" && !talking) {
            auto r = driver.Tap3D("BigValveMask");
            EXPECT_TRUE(r.ok) << r.error;
        } else if (st == "S3_Team" && Visible("UIRoot/TeamSummary/SubmitButton")) {
            EXPECT_EQ(Text("UIRoot/TeamSummary/NewScore"), std::to_string(run.score) + " / 130");
            EXPECT_EQ(Text("UIRoot/TeamSummary/OldScore"), "   0 / 130");
            EXPECT_TRUE(driver.Tap("UIRoot/TeamSummary/SubmitButton").ok);
        }
        driver.Frames(3);
        return true;
    }
};

TEST_P(NS5AStoryTest, PlaysToTheSummaryWithTheScoreItsAnswersEarn) {
    const Playthrough& run = GetParam();
    Start(run.playerNum);
    std::vector<std::string> lines;
    int steps = 0;
    while (Step(run, lines) && ++steps < 9000) {
    }
    ASSERT_EQ(std::string(story->CurrentState()), "End") << "stuck in " << story->CurrentState();
    EXPECT_EQ(Global("currentScore"), run.score);
    EXPECT_EQ(Global("totalScore"), 130);
    EXPECT_EQ(syncs, 2) << "the devices meet before the evening and before the arrest";
    driver.Frames(30);
    EXPECT_TRUE(Visible("UIRoot/Panel_Summary"));
    EXPECT_EQ(Text("UIRoot/Panel_Summary/Window/NewScoreLabel"), std::to_string(run.score) + " / 130");
    // Each role heard its own part, and the closing line fits the result.
    // Both shared moments took the branch their results call for.
    bool roleA = false, roleB = false, closing = false, clear = false, unclear = false, review = false;
    for (const std::string& l : lines) {
        roleA |= l.rfind("You are his named nurse", 0) == 0;
        roleB |= l.rfind("You are the second nurse", 0) == 0;
        closing |= l.rfind(run.closing, 0) == 0;
        clear |= l.rfind("The registrar is here. The call told her", 0) == 0;
        unclear |= l.rfind("The registrar is here, but she had to ring back", 0) == 0;
        review |= l.rfind("Before we go on: one of you did not pick the shockable rhythm", 0) == 0;
    }
    const bool callClear = run.playerNum == 1 ? !run.sbarWrong : !run.partnerSbarWrong;
    EXPECT_EQ(clear, callClear);
    EXPECT_EQ(unclear, !callClear);
    EXPECT_EQ(review, run.rhythmWrong || run.partnerRhythmWrong) << "Scenario B only when one of them missed it";
    EXPECT_EQ(roleA, run.playerNum == 1);
    EXPECT_EQ(roleB, run.playerNum == 2);
    EXPECT_TRUE(closing) << run.closing;
    // The patient lies flat on bed 1 after the arrest.
    EXPECT_FALSE(C<NS5A_SceneHandler>("SceneInitializer")->isSitting());
}

// Mistakes: quiz 1 at the second try (-5), the circulation checks failed twice (-10), the SBAR
// order at the second try (-5), the electrodes at the second try (-5); player 2 also picks the
// shockable rhythm at the second try (-5), player 1's partner does.
INSTANTIATE_TEST_SUITE_P(Runs, NS5AStoryTest,
                         ::testing::Values(Playthrough{1, false, false, false, false, false, false, false, 130, "Outstanding teamwork."},
                                           Playthrough{2, false, false, false, false, false, false, false, 130, "Outstanding teamwork."},
                                           Playthrough{1, true, true, true, true, false, true, false, 105, "Well done: you recognised"},
                                           Playthrough{2, true, true, true, true, true, false, true, 100, "Well done: you recognised"}),
                         [](const ::testing::TestParamInfo<Playthrough>& info) {
                             return std::string(info.param.score == 130 ? "Perfect" : "Mistakes") + "Player" +
                                    std::to_string(info.param.playerNum);
                         });

}  // namespace
