/*
 * Exercises the game-wide managers that are reached through ManagerCenter: the quick save and
 * scores, the network keep-alive, the quit question, the property store, and scene loading with
 * its config documents. The tests drive the engine by ticks or frames and read results back from
 * shared state, namely the global variables, the preferences and the game manager's properties.
 * Flow() has to load a scenario before the quick save is used, because the preference keys begin
 * with the scene's name. CountingNetwork takes the place of the real network manager, so that
 * calls can be counted.
 */
#include <gtest/gtest.h>

#include "engine/fsm/GlobalVariables.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/DocValue.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/multiplayer/NetworkManager.h"
#include "game/ui/ControllerManager.h"
#include "game/ui/DialogControl.h"

using namespace ward;

namespace {

// The overrides do nothing but count, so no server is needed. The usingNetwork flag comes from the
// base class and is what the keep-alive test switches on and off.
struct CountingNetwork : NetworkManager {
    int events = 0, keepAlives = 0, disconnects = 0, initializes = 0;
    void Initialize() override { ++initializes; }
    void ProcessEvent() override { ++events; }
    void KeepClientOnline() override { ++keepAlives; }
    void DisconnectFromServer() override { ++disconnects; }
};

class ManagersTest : public wardtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Scenes are loaded by name, so each scenario used in these tests needs an entry here;
        // they share one builder that supplies the UI.
        for (const char* s : {"NS1A", "NS1B", "NS5A", "NS5B"}) engine.scenes().Register(s, wardtest::SceneWithUI);
    }
    // The flow manager with its first frame done, in scenario `scene`.
    ScenarioFlowManager* Flow(Enums::Scene scene) {
        // The scene comes first, so that the manager is used with this scenario already current.
        // The tick has length zero and moves no game time on.
        ManagerCenter::levelManager().LoadScene(scene);
        ScenarioFlowManager* flow = ManagerCenter::flowManager();
        engine.Tick(0);
        return flow;
    }
};

TEST_F(ManagersTest, QuickSaveRoundTripAndFinalize) {
    ScenarioFlowManager* flow = Flow(Enums::Scene::NS1A);
    flow->LoadQuickSave();  // never played: all three 0
    EXPECT_EQ(Global("currentScenario"), 0);
    EXPECT_EQ(Global("totalScore"), 0);

    prefs().SetInt("NS1A_CurrentScenario", 3);  // a step without score keys reads them as 0
    // Set to 25 so that the 0 read afterwards proves the load overwrote the global and did not
    // merely leave it alone.
    engine.Service<engine::GlobalVariables>().Find("currentScore")->Set(engine::Value(25));
    flow->LoadQuickSave();
    EXPECT_EQ(Global("currentScenario"), 3);
    EXPECT_EQ(Global("currentScore"), 0);

    // 0 + 15 - 5 gives the 10 found on disk below. The total is counted apart from it and goes
    // from 0 to 20.
    flow->AddCurrentScore(15);
    flow->AddCurrentScore(-5);
    flow->AddTotalScore(20);
    flow->SaveQuickSave();
    // A second Preferences object reads the file itself, so these values cannot come from the
    // first one's memory.
    engine::Preferences reread(data / "preferences.json");  // flushed to disk
    EXPECT_EQ(reread.GetInt("NS1A_CurrentScore"), 10);
    EXPECT_EQ(reread.GetInt("NS1A_TotalScore"), 20);
    EXPECT_EQ(reread.GetInt("NS1A_CurrentScenario"), 3);

    // Finalizing removes the step key but leaves the saved score of 10. The level manager answers
    // Menu at once, while the active scene is checked a frame later.
    ManagerCenter::gameManager()->FinalizeGame();
    EXPECT_FALSE(prefs().HasKey("NS1A_CurrentScenario"));
    EXPECT_EQ(prefs().GetInt("NS1A_CurrentScore"), 10);
    EXPECT_EQ(ManagerCenter::levelManager().currentScene(), Enums::Scene::Menu);
    Frames(1);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");
    ManagerCenter::levelManager().LoadScene(Enums::Scene::NS1A);
    // With the step key gone the game starts anew, and the 10 still stored as the score is not
    // picked up.
    flow->LoadQuickSave();
    EXPECT_EQ(Global("currentScenario"), 0);
    EXPECT_EQ(Global("currentScore"), 0);
}

// A two-player game never resumes a saved section (its partner would start at the first); its
// save still keeps the score the summary reads.
TEST_F(ManagersTest, TwoPlayerScenariosAlwaysStartANewGame) {
    for (const char* id : {"NS5A", "NS5B"}) {
        SCOPED_TRACE(id);
        // All three keys hold a save that could be resumed, so the zeros below cannot come from
        // missing keys.
        prefs().SetInt(std::string(id) + "_CurrentScenario", 3);
        prefs().SetInt(std::string(id) + "_CurrentScore", 40);
        prefs().SetInt(std::string(id) + "_TotalScore", 50);
        ScenarioFlowManager* flow = Flow(*TryParseEnum<Enums::Scene>(id));
        engine.Service<engine::GlobalVariables>().Find("currentScore")->Set(engine::Value(25));
        flow->LoadQuickSave();
        EXPECT_EQ(Global("currentScenario"), 0);
        EXPECT_EQ(Global("currentScore"), 0);
        EXPECT_EQ(Global("totalScore"), 0);
        flow->AddCurrentScore(20);
        flow->SaveQuickSave();
        // The score started from 0, so 20 replaces the stored 40; a resumed game would have saved
        // 60.
        EXPECT_EQ(prefs().GetInt(std::string(id) + "_CurrentScore"), 20);
    }
}

TEST_F(ManagersTest, KeepAliveOnTheFiveHundredthStepWithTheFlagSet) {
    auto net = std::make_unique<CountingNetwork>();
    // Kept because the move below gives ownership to ManagerCenter. The pointer is good for as
    // long as that manager stays installed.
    CountingNetwork* n = net.get();
    ManagerCenter::Install(std::move(net));
    GameManager* gm = ManagerCenter::gameManager();
    ASSERT_NE(gm, nullptr);
    engine.Tick(0);  // its first frame

    for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
    EXPECT_EQ(n->events, 0);
    EXPECT_EQ(gm->curTime, 0.0f);  // steps without the flag do not count

    n->usingNetwork = true;
    // 499 steps must not be enough and one more must be, which pins the limit exactly. 500 steps
    // of 0.02 s are 10 s, and each counted step also processes events once.
    for (int i = 0; i < 499; ++i) engine.Tick(0.02f);
    EXPECT_EQ(n->keepAlives, 0);
    engine.Tick(0.02f);
    EXPECT_EQ(n->keepAlives, 1);
    EXPECT_EQ(n->events, 500);
    // 200 steps count, the 50 without the flag do not, and 299 more make 499 since the last
    // keep-alive, so the next step sends the second one. If the count were reset with the flag,
    // only 300 steps would have gathered by then.
    for (int i = 0; i < 200; ++i) engine.Tick(0.02f);
    n->usingNetwork = false;  // curTime is kept, not reset
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
    n->usingNetwork = true;
    for (int i = 0; i < 299; ++i) engine.Tick(0.02f);
    EXPECT_EQ(n->keepAlives, 1);
    engine.Tick(0.02f);
    EXPECT_EQ(n->keepAlives, 2);
}

TEST_F(ManagersTest, ManagersAreMadeOnceAndTheGameManagerPersists) {
    engine.scenes().LoadScene("NS1B");
    LevelManager& level = ManagerCenter::levelManager();
    EXPECT_EQ(&level, &ManagerCenter::levelManager());
    EXPECT_EQ(level.currentScene(), Enums::Scene::NS1B);  // from the active scene, once
    // This load goes past LevelManager::LoadScene, so currentScene() keeps its earlier answer.
    // Code that wants the two to agree has to load through the level manager.
    engine.scenes().LoadScene("NS1A");
    EXPECT_EQ(ManagerCenter::levelManager().currentScene(), Enums::Scene::NS1B);

    GameManager* gm = ManagerCenter::gameManager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject().name(), "GameManager");
    EXPECT_EQ(ManagerCenter::gameManager(), gm);
    EXPECT_TRUE(engine.application().NeverSleep());
    engine.scenes().LoadScene("NS1B");
    EXPECT_EQ(ManagerCenter::gameManager(), gm);  // survived the scene change

    auto net = std::make_unique<CountingNetwork>();
    CountingNetwork* n = net.get();
    ManagerCenter::Install(std::move(net));
    // Installing a manager initializes it, once and without waiting for a tick.
    EXPECT_EQ(n->initializes, 1);
}

TEST_F(ManagersTest, BackKeyAsksToQuitEveryTime) {
    // Called only so that the game manager exists; the returned pointer is not needed. The tick
    // then gives it a first frame before the Back key arrives.
    ManagerCenter::gameManager();
    engine.Tick(0);
    const std::string question = "UIRoot/Panel_Confirmation/Window/MsgLabel";
    driver.Back();
    ASSERT_TRUE(Shown(question));
    EXPECT_EQ(Text(question), "Quit game");
    Tap("Cancel", true);  // cancel only closes
    EXPECT_FALSE(Shown(question));
    EXPECT_FALSE(engine.application().QuitRequested());
    driver.Back();
    driver.Back();  // pressed again while shown: shown again, same question
    EXPECT_EQ(Text(question), "Quit game");
    // The question was asked twice, yet a single OK leaves nothing shown, so repeated requests do
    // not stack up.
    Tap("OK", true);
    EXPECT_TRUE(engine.application().QuitRequested());
    EXPECT_FALSE(Shown(question));
}

TEST_F(ManagersTest, PropertyStore) {
    GameManager* gm = ManagerCenter::gameManager();
    // Values are held as shared pointers under a name. Asking with the wrong type throws, while an
    // absent name gives null, so a caller can tell the two apart; the untyped form reports absence
    // through has_value().
    gm->SetProperty("answer", std::make_shared<int>(42));
    EXPECT_EQ(*gm->GetProperty<int>("answer"), 42);
    EXPECT_THROW(gm->GetProperty<std::string>("answer"), std::runtime_error);
    EXPECT_EQ(gm->GetProperty<int>("absent"), nullptr);
    EXPECT_FALSE(gm->RemoveProperty("absent"));
    EXPECT_TRUE(gm->RemoveProperty("answer"));
    EXPECT_FALSE(gm->GetProperty("answer").has_value());
}

// A document that does not parse empties its slot; the other document is still read.
TEST_F(ManagersTest, SceneConfigReadsEachDocumentOnItsOwn) {
    wardtest::TempDir content;
    // Copied while the old root is still in force, because after SetRoot resources are looked up
    // in the temporary directory.
    content.Write("graphs/globals.xml", *engine.resources().LoadText("graphs/globals.xml"));
    // CaseNote is never closed, which makes this document ill-formed. The quiz document below is
    // well-formed and repeats its Quiz element, which is why that entry must come out as a list.
    content.Write("XML/NS1A_CaseNote.xml", "<Notes><CaseNote><NoteID>1</NoteID></Notes>");
    content.Write("XML/NS1A_Quiz.xml", "<?xml version=\"1.0\"?>\n<Q><Quiz><ID>1</ID></Quiz><Quiz><ID>2</ID></Quiz></Q>");
    engine.resources().SetRoot(content.path());
    GameManager* gm = ManagerCenter::gameManager();
    gm->SetProperty(Enums::Properties::CaseNoteInfo, std::make_shared<DocDict>());  // from an earlier scenario
    DialogControl* before = ManagerCenter::controllerManager().dialogController();
    ManagerCenter::levelManager().LoadScene(Enums::Scene::NS1A);
    // The registry forgot the panels of the scene that is going.
    EXPECT_NE(ManagerCenter::controllerManager().dialogController(), before);
    // Null shows that the failed document also cleared the dictionary left there before, so notes
    // of an earlier scenario cannot turn up in this one.
    EXPECT_EQ(gm->GetProperty<DocDict>(Enums::Properties::CaseNoteInfo), nullptr);
    auto quiz = gm->GetProperty<DocDict>(Enums::Properties::QuizInfo);
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->Find("Quiz")->IsList());
    EXPECT_TRUE(log.Contains("XML/NS1A_CaseNote: not well-formed XML at line 1", engine::LogLevel::Error));
}

}  // namespace
