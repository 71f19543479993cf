// The summary, score log and top-ten panels played through the driver against the real
// courseware server on loopback, over TLS with a CA made for the test.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "../courseware/ServerProcess.h"
#include "HoldingRelay.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/ScenarioFlowManager.h"
#include "game/records/GameRecord.h"
#include "game/records/GameRecordNetwork.h"
#include "game/records/Menu_PanelHighScores.h"
#include "game/records/Menu_ScoreLog.h"
#include "game/records/RecordsContent.h"
#include "game/records/SummaryControl.h"
#include "game/ui/ControllerManager.h"

namespace {

using ward::GameRecordInfo;
using ward::ManagerCenter;
using wardtest::ServerProcess;

// The page paths end in a slash because P joins the two parts as they are: P(kPage1, "IdInput")
// gives the full path of the ID field.
constexpr const char* kPage1 = "UIRoot/Panel_Summary/Window/Page1/";
constexpr const char* kPage2 = "UIRoot/Panel_Summary/Window/Page2/";
constexpr const char* kPage3 = "UIRoot/Panel_Summary/Window/Page3/";
constexpr const char* kPopMsg = "UIRoot/Panel_PopMsg/Window/MsgLabel";
constexpr const char* kPopOK = "UIRoot/Panel_PopMsg/Window/OKButton";
constexpr const char* kConnection = "The connection to Orvanel is not successful.";

std::string P(const char* base, const char* rest) { return std::string(base) + rest; }

// A fixed moment, 12:00 UTC, that the score log has to show as "14 May 2019". At noon, a shift of
// less than twelve hours either way stays on the same day.
ward::RecordDate May14() {
    using namespace std::chrono;
    return time_point_cast<milliseconds>(sys_days{year{2019} / May / 14} + hours{12});
}

// The default total of 140 goes with NS1A. Records of other scenarios pass their own, such as 160
// for NS2A, because the server refuses a score above the total.
GameRecordInfo Record(std::string id, std::string name, int score, std::string game = "NS1A", int total = 140,
                      bool submitted = false) {
    return GameRecordInfo(std::move(id), std::move(name), May14(), "2.2", "T07", std::move(game), score, total, submitted);
}

// Gives each test its own courseware server and points the engine at it. serverData is declared
// before server, so it is destroyed after the process object that works in a folder below it.
class RecordsPanels : public wardtest::GameTest {
protected:
    wardtest::TempDir serverData;
    std::optional<ServerProcess> server;

    void SetUp() override {
        GameTest::SetUp();
        server.emplace(serverData / "server");
        std::string out;
        // A fatal failure in SetUp keeps the test body from running, so a server that does not
        // start is reported here with its output.
        ASSERT_TRUE(server->Start(&out)) << out;
        wardtest::UseServer(engine, data.path(), server->url(), server->caFile());
    }

    engine::Settings& settings() { return engine.Service<engine::Platform>().mutableSettings(); }
    ward::GameRecord& store() { return ManagerCenter::gameManager()->gameRecord(); }
    // Ticks in real time (the server answers in real time) until `done`.
    bool Until(const std::function<bool()>& done, double seconds = 20) { return wardtest::RunUntil(engine, done, seconds); }
    // Save requests the server answered, from its access log (written out when it stops).
    int SavesWhenStopped() {
        // Stopping the server is what completes the log, so this has to be the last step of a test
        // that still needs the server. The exit status is checked too: a crash would leave the
        // count in doubt.
        server->Signal(SIGTERM);
        EXPECT_EQ(server->Wait(10), 0);
        std::string out = server->Output();
        int n = 0;
        // Matches the request path alone, so a save that the server refused is counted like an
        // accepted one.
        for (auto at = out.find("\"path\":\"/save_record.aspx\""); at != std::string::npos;
             at = out.find("\"path\":\"/save_record.aspx\"", at + 1))
            ++n;
        return n;
    }
    // A URL where nothing listens.
    std::string ClosedPortUrl() {
        // Port 0 lets the system pick a free port. Its number is read before the socket is closed,
        // and as listen is never called on it, a connection there finds nobody.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        close(fd);
        return "https://localhost:" + std::to_string(ntohs(a.sin_port)) + "/";
    }
    // An ASSERT inside a helper leaves just the helper: the test is marked as failed, but its body
    // goes on with the next line.
    void Type(const std::string& path, const std::string& text) {
        auto r = driver.Type(path, false, text);
        ASSERT_TRUE(r.ok) << r.error;
    }
    std::string SpriteName(const std::string& path) {
        engine::GameObject* o = driver.FindPath(path);
        auto* s = o ? o->GetComponent<engine::Sprite>() : nullptr;
        // A missing object or sprite gives a text that no sprite name in these tests equals, so
        // the comparison fails with a readable message where a null pointer would crash.
        return s ? s->spriteName() : "<no sprite>";
    }
    engine::Color LabelColor(const std::string& path) {
        engine::GameObject* o = driver.FindPath(path);
        auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
        return l ? l->color() : engine::Color::Clear();
    }
    // The scenario scene, where the graph asks for the summary at the end.
    void EnterScenario(ward::Enums::Scene scene = ward::Enums::Scene::NS1A) {
        // The scene has to be registered under its name before it is loaded. The name of the
        // active scene is checked before the flow manager is asked for, so a failed load shows up
        // at its cause.
        engine.scenes().Register(ward::ToString(scene), wardtest::SceneWithUI);
        ManagerCenter::gameManager();
        ManagerCenter::levelManager().LoadScene(scene);
        Frames(2);
        ASSERT_EQ(engine.scenes().ActiveScene().name(), ward::ToString(scene));
        ManagerCenter::flowManager();
        Frames(1);  // the flow manager publishes itself before its first frame
    }
    void ShowSummary() {
        // Opens the summary through the driver by the method's name. The ID field of page 1 being
        // visible is the sign that the panel came up.
        auto r = driver.Call("flowManager", "ShowSummary", {});
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_TRUE(Shown(P(kPage1, "IdInput")));
    }
    // Page 1 and 2 filled in, then Submit.
    void FillAndSubmit(const std::string& id, const std::string& name) {
        Type(P(kPage1, "IdInput"), id);
        Tap(P(kPage1, "NextButton"));
        // A student name kept from an earlier summary is already in the field, so it is typed just
        // when the field holds something else.
        if (Text(P(kPage2, "NameInput")) != name) Type(P(kPage2, "NameInput"), name);
        Tap(P(kPage2, "SubmitButton"));
    }
};

TEST_F(RecordsPanels, SummaryKeepsSubmitsOnceAndMarksTheRecordItSent) {
    EnterScenario();
    // The score is above the total of 140 on purpose: the label shows 150, while the stored record
    // has to hold 140.
    prefs().SetInt("NS1A_CurrentScore", 150);
    prefs().SetString("studentName", "Ana Lim");
    // Year and group are stored as indices from zero: 1 reads "2.2" and 6 reads "T07" on page 2.
    prefs().SetInt("studentYear", 1);
    prefs().SetInt("studentGroup", 6);
    store().Add(Record("s1", "Ana Lim", 120));
    store().Add(Record("s1", "Ana Lim", 90));
    store().Add(Record("s1", "Ana Lim", 120));
    // Two higher scores that must not become the old score: 135 is from another scenario and 139
    // from another student. The best that counts is 120.
    store().Add(Record("s1", "Ana Lim", 135, "NS2A", 160));
    store().Add(Record("s2", "Bo", 139));

    ShowSummary();
    EXPECT_EQ(Text("UIRoot/Panel_Summary/Window/NewScoreLabel"), "150 / 140");  // shown uncapped
    EXPECT_EQ(Text("UIRoot/Panel_Summary/Window/OldScoreLabel"), "   120 / 140");
    EXPECT_FALSE(Shown(P(kPage2, "SubmitButton")));

    Tap(P(kPage1, "NextButton"));  // no ID yet
    EXPECT_TRUE(Shown(P(kPage1, "IdError")));
    EXPECT_FALSE(Shown(P(kPage2, "SubmitButton")));
    Type(P(kPage1, "IdInput"), "s1");
    Tap(P(kPage1, "NextButton"));
    ASSERT_TRUE(Shown(P(kPage2, "SubmitButton")));
    EXPECT_EQ(Text(P(kPage2, "IdInput")), "s1");
    EXPECT_EQ(Text(P(kPage2, "NameInput")), "Ana Lim");
    EXPECT_EQ(Text(P(kPage2, "YearLabel")), "2.2");
    EXPECT_EQ(Text(P(kPage2, "ClassLabel")), "T07");
    // The year starts at index 1, "2.2". Two taps reach index 3, "3.2", and the third changes
    // nothing.
    for (int i = 0; i < 3; ++i) Tap(P(kPage2, "YearPlus"));  // stops at the last year
    EXPECT_EQ(Text(P(kPage2, "YearLabel")), "3.2");
    Tap(P(kPage2, "ClassPlus"));
    EXPECT_EQ(Text(P(kPage2, "ClassLabel")), "T08");

    // A double tap: one record, one request.
    Tap(P(kPage2, "SubmitButton"));
    Tap(P(kPage2, "SubmitButton"));
    // Five records were added above, so six means that the two taps stored one. The newest record
    // is at index 0.
    ASSERT_EQ(store().recordList().size(), 6u);
    // A copy, because the next Add moves the stored record to another index. Its identity finds it
    // again below.
    GameRecordInfo sent = store().recordList()[0];
    EXPECT_EQ(sent.studentId, "s1");
    EXPECT_EQ(sent.score, 140);  // capped to the fixed total
    EXPECT_EQ(sent.totalScore, 140);
    EXPECT_EQ(sent.year, "3.2");
    EXPECT_EQ(sent.group, "T08");
    EXPECT_EQ(sent.gameId, "NS1A");
    EXPECT_FALSE(sent.submitted);
    EXPECT_TRUE(Shown("UIRoot/Panel_Summary/Window/Loading"));
    // A newer record while the reply is on its way: the mark must still land on the one sent.
    store().Add(Record("s9", "Cy", 10));

    ASSERT_TRUE(Until([&] { return Shown(P(kPage3, "ResultLabel")); }));
    EXPECT_EQ(Text(P(kPage3, "ResultLabel")), "Send Record Success");
    EXPECT_FALSE(Shown("UIRoot/Panel_Summary/Window/Loading"));
    EXPECT_FALSE(Shown(P(kPage2, "SubmitButton")));
    // Cy's record took index 0 and pushed the sent one to index 1. A mark set by position would
    // have landed on Cy.
    EXPECT_FALSE(store().recordList()[0].submitted);
    EXPECT_EQ(store().recordList()[1].identity, sent.identity);
    EXPECT_TRUE(store().recordList()[1].submitted);
    EXPECT_EQ(prefs().GetString("studentID"), "s1");
    // The taps on page 2 are saved as indices: 3 for "3.2" and 7 for "T08".
    EXPECT_EQ(prefs().GetInt("studentYear"), 3);
    EXPECT_EQ(prefs().GetInt("studentGroup"), 7);

    // The next summary preselects name, year and group but not the ID.
    ShowSummary();
    EXPECT_EQ(Text(P(kPage1, "IdInput")), "");
    // The record just sent is now the best earlier one, with its capped score of 140 and not the
    // 150 that was played.
    EXPECT_EQ(Text("UIRoot/Panel_Summary/Window/OldScoreLabel"), "   140 / 140");
    EXPECT_EQ(Text(P(kPage2, "YearLabel")), "3.2");
    EXPECT_EQ(Text(P(kPage2, "ClassLabel")), "T08");

    // The record sent is gone (a data clearing) before the reply: nothing is marked.
    FillAndSubmit("s1", "Ana Lim");
    // Deletes by student name, so the record marked in the first round goes as well. Otherwise the
    // loop below would find a submitted one.
    store().DeleteRecord("Ana Lim");
    ASSERT_TRUE(Until([&] { return Shown(P(kPage3, "ResultLabel")); }));
    EXPECT_EQ(Text(P(kPage3, "ResultLabel")), "Send Record Success");
    for (const GameRecordInfo& r : store().recordList()) EXPECT_FALSE(r.submitted) << r.studentName;
    EXPECT_EQ(SavesWhenStopped(), 2);  // one per submission, none for the second tap
}

// The two-player scenarios' records carry the player number and their own totals; any other
// scenario stores 0, also right after a two-player game has left the global set.
TEST_F(RecordsPanels, TheRecordCarriesThePlayerNumberOnlyInTheTwoPlayerScenarios) {
    struct Case {
        ward::Enums::Scene scene;
        int globalPlayerNum, score, total, stored;
    };
    // NS5A with 0 shows that the global is taken as it is, and NS1A with 2 that it is ignored
    // elsewhere. The scores stay within their totals, 150 of 150 at most, so the cap changes none
    // of them.
    for (Case c : {Case{ward::Enums::Scene::NS5A, 2, 90, 130, 2}, Case{ward::Enums::Scene::NS5B, 1, 150, 150, 1},
                   Case{ward::Enums::Scene::NS5A, 0, 10, 130, 0}, Case{ward::Enums::Scene::NS1A, 2, 100, 140, 0}}) {
        std::string id = ward::ToString(c.scene);
        SCOPED_TRACE(id + " playerNum " + std::to_string(c.globalPlayerNum));
        EnterScenario(c.scene);
        engine.Service<engine::GlobalVariables>().Find("playerNum")->Set(engine::Value(c.globalPlayerNum));
        // The score is read from a key that begins with the scene's name, so each case writes its
        // own.
        prefs().SetInt(id + "_CurrentScore", c.score);
        ShowSummary();
        EXPECT_EQ(Text("UIRoot/Panel_Summary/Window/NewScoreLabel"), std::to_string(c.score) + " / " + std::to_string(c.total));
        FillAndSubmit("s5", "Ana Lim");
        ASSERT_TRUE(Until([&] { return Shown(P(kPage3, "ResultLabel")); }));
        EXPECT_EQ(Text(P(kPage3, "ResultLabel")), "Send Record Success");
        // The records of earlier cases stay in the store. Index 0 is the newest, the one this case
        // has just submitted.
        const GameRecordInfo& r = store().recordList()[0];
        EXPECT_EQ(r.gameId, id);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.totalScore, c.total);
        EXPECT_EQ(r.playerNum, c.stored);
        EXPECT_TRUE(r.submitted);
    }
}

// The attempt goes with the record it was played for: the summary's Debrief opens its report,
// and the score log offers the debrief for that record only (an earlier one has no attempt).
TEST_F(RecordsPanels, TheSubmittedAttemptsDebriefOpensFromTheSummaryAndTheScoreLog) {
    EnterScenario();
    // Stored before the attempt is played, this record becomes row 1 of the score log, the row
    // that must not offer a debrief.
    store().Add(Record("s0", "Ana Lim", 60));
    prefs().SetInt("NS1A_CurrentScore", 15);
    auto& log = ManagerCenter::flowManager()->attemptLog();
    // The attempt is written into the log by hand in place of playing the scenario. Question 1 is
    // right at the second try for 5 points and question 2 at the first for 10, which makes the 15
    // set as the current score.
    log.QuizShown(1, 1, "full flow", true);
    log.QuizTry(2, 1, false);
    log.QuizTry(3, 1, true);
    log.QuizShown(4, 2, "full flow", true);
    log.QuizTry(5, 2, true);
    log.ExerciseTry(6, "bed", 1, false);
    ShowSummary();
    FillAndSubmit("s1", "Ana Lim");
    ASSERT_TRUE(Until([&] { return Shown(P(kPage3, "ResultLabel")); }));
    Tap(P(kPage3, "DebriefButton"));
    ASSERT_TRUE(Shown("UIRoot/Panel_Debrief/Window"));
    EXPECT_EQ(Text("UIRoot/Panel_Debrief/Window/Title"), "Debrief: Acute severe asthma on the ward");
    EXPECT_EQ(Text("UIRoot/Panel_Debrief/Window/Chart/Value0"), "15 / 30");  // 5 + 10 + 0
    EXPECT_EQ(Text("UIRoot/Panel_Debrief/Window/Chart/Value1"), "0 / 20");
    std::string items = Text("UIRoot/Panel_Debrief/Window/List/ItemsLabel");
    // The search text spans several lines, so it also proves that the tries are listed in order
    // with the expected answer after them.
    EXPECT_NE(items.find("   Try 1: wrong\n   Try 2: right\n   Expected: Acute severe asthma\n"), std::string::npos) << items;

    // The reflection is kept with the attempt and comes back with it.
    Type("UIRoot/Panel_Debrief/Window/ReflectionInput", "Call sooner.");
    Tap("UIRoot/Panel_Debrief/Window/SaveReflectionButton");
    EXPECT_EQ(Text("UIRoot/Panel_Debrief/Window/StatusLabel"), "Reflection saved.");
    Tap("UIRoot/Panel_Debrief/Window/CloseButton");
    EXPECT_FALSE(Shown("UIRoot/Panel_Debrief/Window"));

    // With the scene changed in between, the reflection read at the end has to come from the
    // stored attempt.
    engine.scenes().LoadScene("Menu");
    Frames(1);
    ASSERT_TRUE(driver.Call("UIRoot/MenuControl", "ShowScoreLog", {}).ok);
    // The newest record is row 0, so the submitted one comes before the earlier one.
    EXPECT_TRUE(Shown("UIRoot/Panel_ScoreLog/List/Record0/DebriefButton"));
    EXPECT_FALSE(Shown("UIRoot/Panel_ScoreLog/List/Record1/DebriefButton"));
    Tap("UIRoot/Panel_ScoreLog/List/Record0/DebriefButton");
    ASSERT_TRUE(Shown("UIRoot/Panel_Debrief/Window"));
    EXPECT_EQ(Text("UIRoot/Panel_Debrief/Window/Chart/Value0"), "15 / 30");
    EXPECT_EQ(Text("UIRoot/Panel_Debrief/Window/ReflectionInput"), "Call sooner.");
}

TEST_F(RecordsPanels, SummaryFailuresKeepTheRecordUnsent) {
    EnterScenario();
    prefs().SetInt("NS1A_CurrentScore", 100);
    // A copy of the working settings. Each pass starts from it again, so one fault at a time is in
    // force.
    const engine::Settings good = settings();
    struct Case {
        const char* what;
        std::function<void()> apply;
    } cases[] = {
        // First: a connection made while the test CA was trusted would be reused.
        {"untrusted certificate", [&] { settings().caFile.clear(); }},
        {"unreachable server", [&] { settings().coursewareUrl = ClosedPortUrl(); }},
        {"rejected (fields under another key)", [&] { settings().fieldKey = "QWERTYUIOPASDFGH"; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        settings() = good;
        c.apply();
        ShowSummary();
        // The IDs count up with the passes: s1, s2, s3. Together with the list size this shows
        // that each pass added one record and that index 0 is its own.
        FillAndSubmit("s" + std::to_string(++n), "Ana Lim");
        ASSERT_TRUE(Until([&] { return Shown(P(kPage3, "ResultLabel")); })) << c.what;
        // The three causes look the same to the student: the same result on page 3 and the same
        // connection message, even where the server did answer.
        EXPECT_EQ(Text(P(kPage3, "ResultLabel")), "Send Record Failed") << c.what;
        EXPECT_TRUE(Shown(kPopMsg)) << c.what;
        EXPECT_EQ(Text(kPopMsg), kConnection) << c.what;
        EXPECT_FALSE(Shown("UIRoot/Panel_Summary/Window/Loading")) << c.what;
        // The record is stored although sending failed, so it can be submitted later from the
        // score log.
        ASSERT_EQ(store().recordList().size(), static_cast<std::size_t>(n)) << c.what;
        EXPECT_FALSE(store().recordList()[0].submitted) << c.what;
        EXPECT_EQ(store().recordList()[0].studentId, "s" + std::to_string(n)) << c.what;
        // The message is closed before the next pass; left open, it would satisfy that pass's
        // check for a message.
        Tap(kPopOK);
    }

    // The menu button ends the game once.
    prefs().SetString("NS1A_CurrentScenario", "Step7");
    auto* summary = ManagerCenter::controllerManager().GetController<ward::SummaryControl>("Prefabs/Panel_Summary");
    ASSERT_NE(summary, nullptr);
    summary->OnClick_MenuButton();
    EXPECT_FALSE(prefs().HasKey("NS1A_CurrentScenario"));
    EXPECT_EQ(summary->loadingLabel->text(), "Loading..");
    EXPECT_TRUE(summary->loadingGO->activeSelf());
    prefs().SetString("NS1A_CurrentScenario", "Step7");
    summary->OnClick_MenuButton();
    EXPECT_TRUE(prefs().HasKey("NS1A_CurrentScenario"));
    // The scene change takes effect in a later frame, so the active scene is checked after two.
    Frames(2);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");
    EXPECT_EQ(SavesWhenStopped(), 1);  // only the rejected one reached the server
}

TEST(SummaryBestEarlierScore, FromZeroUpTheOldestOfEqualsOrNothing) {
    auto list = [](std::initializer_list<int> scores) {
        std::vector<GameRecordInfo> out;
        // Every record has the same student and scenario, so the score and the place in the list
        // are what tells them apart to the function under test.
        for (int s : scores) out.push_back(Record("s1", "Ana", s));
        return out;
    };
    EXPECT_FALSE(ward::SummaryControl::GetHighestExistingRecord({}).has_value());
    // The search starts from zero, so negative scores give no result, while a score of exactly 0
    // does, as the last check shows.
    EXPECT_FALSE(ward::SummaryControl::GetHighestExistingRecord(list({-5, -1})).has_value());
    auto records = list({120, 90, 120, 0});
    auto best = ward::SummaryControl::GetHighestExistingRecord(records);
    ASSERT_TRUE(best.has_value());
    // The store keeps the newest record first, so of the two scores of 120 at index 0 and 2, the
    // oldest is the one at index 2. Comparing identities tells them apart, which the score could
    // not.
    EXPECT_EQ(best->identity, records[2].identity);
    EXPECT_EQ(ward::SummaryControl::GetHighestExistingRecord(list({0}))->score, 0);
}

using SummarySelectors = wardtest::GameTest;

TEST_F(SummarySelectors, StopAtBothEndsAndStoredIndicesOutOfRangeStartAtTheFirst) {
    prefs().SetInt("studentYear", 7);  // not a year index: taken as the first, with a log line
    // The last valid index, since the groups run from T01 to T20. It is accepted as it stands,
    // unlike the year.
    prefs().SetInt("studentGroup", 19);
    auto* s = ManagerCenter::controllerManager().GetController<ward::SummaryControl>("Prefabs/Panel_Summary");
    ASSERT_NE(s, nullptr);
    // Called directly, with no scenario loaded: the selectors depend on the stored indices alone
    // here.
    s->SetupSummary();
    EXPECT_TRUE(log.Contains("\"studentYear\" is 7"));
    EXPECT_EQ(s->yearLabel->text(), "2.1");
    EXPECT_EQ(s->classLabel->text(), "T20");
    // Both selectors are at an end already, the class at its last and the year at its first value,
    // so neither step may wrap round.
    s->AddClass();
    s->MinusYear();
    EXPECT_EQ(s->classLabel->text(), "T20");
    EXPECT_EQ(s->yearLabel->text(), "2.1");
    // More steps than there are values: 19 would take the class from T20 to T01 and 3 the year
    // from "2.1" to "3.2". The surplus has to be ignored.
    for (int i = 0; i < 25; ++i) s->MinusClass();
    for (int i = 0; i < 5; ++i) s->AddYear();
    EXPECT_EQ(s->classLabel->text(), "T01");
    EXPECT_EQ(s->yearLabel->text(), "3.2");
    EXPECT_EQ(s->selectedClass, 0);
    EXPECT_EQ(s->selectedYear, 3);
}

TEST_F(RecordsPanels, ScoreLogSubmitsOldestFirstAndStopsAtTheFirstRejection) {
    // Added oldest first, while the log lists the newest first: row 3 is this submitted record,
    // row 2 the 110, row 1 the 170 and row 0 Bo's 120.
    store().Add(Record("s1", "Ana", 100, "NS1A", 140, true));
    store().Add(Record("s1", "Ana", 110));
    store().Add(Record("s1", "Ana", 170, "NS2A", 160));  // above its total: the server refuses it
    store().Add(Record("s2", "Bo", 120, "NS5B", 150));
    // Opened from the menu, as the student opens it.
    ManagerCenter::gameManager();
    engine.scenes().LoadScene("Menu");
    Frames(1);
    auto r = driver.Call("UIRoot/MenuControl", "ShowScoreLog", {});
    ASSERT_TRUE(r.ok) << r.error;
    const std::string rows = "UIRoot/Panel_ScoreLog/List/Record";
    auto row = [&](int i, const char* part) { return rows + std::to_string(i) + "/" + part; };
    EXPECT_EQ(Text(row(0, "DateLabel")), "14 May 2019");
    EXPECT_EQ(Text(row(0, "GameIdLabel")), "NS 5B");
    EXPECT_EQ(Text(row(0, "GameTitleLabel")), "Cardiogenic & Anaphylactic Shock");
    EXPECT_EQ(Text(row(0, "ScoreLabel")), "120");
    EXPECT_EQ(Text(row(3, "GameTitleLabel")), "Asthma");
    const char* before[] = {"icon_alert", "icon_alert", "icon_alert", "icon_correct"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SpriteName(row(i, "SubmittedSprite")), before[i]) << i;
    EXPECT_TRUE(Shown(rows + "3"));
    // Row 4 is hidden for want of a fifth record, but rows up to 19 exist: the list has a fixed
    // set and shows as many as it needs.
    EXPECT_FALSE(Shown(rows + "4"));
    EXPECT_NE(driver.FindPath(rows + "19"), nullptr);

    Tap("UIRoot/Panel_ScoreLog/SubmitButton");
    EXPECT_TRUE(Shown("UIRoot/Panel_ScoreLog/Loading"));
    Tap("UIRoot/Panel_ScoreLog/SubmitButton");  // ignored while the batch runs
    ASSERT_TRUE(Until([&] { return Shown(kPopMsg); }));
    EXPECT_EQ(Text(kPopMsg), "Score submission error:\nInvalid XML attribute");
    EXPECT_EQ(Text("UIRoot/Panel_PopMsg/Window/OKButton/Label"), "OK");
    EXPECT_FALSE(Shown("UIRoot/Panel_ScoreLog/Loading"));
    // The batch sent row 2, which was accepted, and then row 1, which was refused. Row 0 was never
    // tried, so it keeps its alert although its score is valid.
    const char* after[] = {"icon_alert", "icon_alert", "icon_correct", "icon_correct"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SpriteName(row(i, "SubmittedSprite")), after[i]) << i;
    Tap(kPopOK);

    // Index 1 is the refused record. A copy gets 150, which is within its total of 160, and is
    // written back in its place, so the next batch can pass it and go on to row 0.
    GameRecordInfo fixed = *store().GetRecord(1);
    fixed.score = 150;
    store().Set(1, fixed);
    Tap("UIRoot/Panel_ScoreLog/SubmitButton");
    ASSERT_TRUE(Until([&] { return Shown(kPopMsg); }));
    EXPECT_EQ(Text(kPopMsg), "All record submitted.");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SpriteName(row(i, "SubmittedSprite")), "icon_correct") << i;
    for (const GameRecordInfo& r : store().recordList()) EXPECT_TRUE(r.submitted);
    Tap(kPopOK);

    // Nothing left to send: the same message at once, and no request.
    Tap("UIRoot/Panel_ScoreLog/SubmitButton");
    ASSERT_TRUE(Until([&] { return Shown(kPopMsg); }));
    EXPECT_EQ(Text(kPopMsg), "All record submitted.");

    // An unreachable server: the reason on the second line.
    Tap(kPopOK);
    // An unsent record is needed to reach the network at all: with none, the panel reports success
    // at once, as just seen.
    store().Add(Record("s3", "Cy", 50));
    settings().coursewareUrl = ClosedPortUrl();
    Tap("UIRoot/Panel_ScoreLog/SubmitButton");
    ASSERT_TRUE(Until([&] { return Shown(kPopMsg); }));
    std::string msg = Text(kPopMsg);
    // Finding the text at position 0 means that the message starts with it. The length check then
    // asks for some reason after the line break without fixing its wording.
    EXPECT_EQ(msg.rfind("Score submission error:\n", 0), 0u) << msg;
    EXPECT_GT(msg.size(), std::string("Score submission error:\n").size()) << msg;
    EXPECT_EQ(SpriteName(row(0, "SubmittedSprite")), "icon_alert");
    // The oldest unsent and the refused one, then the refused one again and the newest; the
    // repeated Submit and the empty batch sent nothing.
    EXPECT_EQ(SavesWhenStopped(), 4);
}

TEST_F(RecordsPanels, ScoreLogShowsTwentyRowsFromTheTopEachTimeItIsShown) {
    // One record more than there are rows. The scores run from 0 to 20, so row 0 shows 20, row 19
    // shows 1, and the oldest record, with 0, has no row.
    for (int i = 0; i < 21; ++i) store().Add(Record("s" + std::to_string(i), "Ana", i));
    ManagerCenter::gameManager();
    engine.scenes().LoadScene("Menu");
    Frames(1);
    ASSERT_TRUE(driver.Call("UIRoot/MenuControl", "ShowScoreLog", {}).ok);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Text("UIRoot/Panel_ScoreLog/List/Record" + std::to_string(i) + "/ScoreLabel"), std::to_string(20 - i));
    auto* view = driver.FindPath("UIRoot/Panel_ScoreLog/List")->GetComponent<engine::ScrollView>();
    ASSERT_NE(view, nullptr);
    view->SetDragAmount(0, 1);
    Frames(1);
    // Proves that the list really was scrolled down; without this, the checks for the top below
    // would pass even if nothing were reset.
    ASSERT_GT(view->dragAmount().y, 0.9f);
    // Going to another panel and back is what shows the log a second time. The view and its scroll
    // bar both have to return to the top.
    ASSERT_TRUE(driver.Call("UIRoot/MenuControl", "ShowSelectGame", {}).ok);
    ASSERT_TRUE(driver.Call("UIRoot/MenuControl", "ShowScoreLog", {}).ok);
    EXPECT_NEAR(view->dragAmount().y, 0, 1e-3);
    EXPECT_NEAR(view->verticalScrollBar->value(), 0, 1e-3);
}

TEST_F(RecordsPanels, TopTenTabsDropALateReplyForATabNoLongerSelected) {
    // Sends a record straight to the server, past the panels. The callback writes to a local
    // variable, so the lambda waits for the answer before it returns.
    auto save = [&](GameRecordInfo r) {
        std::optional<ward::SaveOutcome> got;
        engine.routines().Start(nullptr, ward::GameRecordNetwork::SendRecord(engine, r, [&](auto& o) { got = o; }));
        ASSERT_TRUE(Until([&] { return got.has_value(); }));
        ASSERT_TRUE(got->accepted()) << got->error;
    };
    save(Record("s1", "Ana", 130));
    save(Record("s2", "Bo", 120));
    save(Record("s4", "Di", 140, "NS2A", 160));

    // The first request's reply is held back until the second tab's list is shown.
    wardtest::HoldingRelay relay(server->port());
    // The records above went to the server directly, so the first connection that the relay sees,
    // and holds back, is the panel's own.
    settings().coursewareUrl = "https://localhost:" + std::to_string(relay.port()) + "/";
    const std::string base = "UIRoot/Panel_HighScores/";
    engine::GameObject* panel = engine.Instantiate(ward::kHighScoresTemplate, &uiRoot->gameObject());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(base + "Loading"));  // nothing is fetched until the menu shows it
    // Activating the panel selects the first tab, NS1A, and sends its request.
    panel->SetActive(true);
    auto tab = [&](const char* id) { return base + "TabBar/Tab_" + id; };
    auto cell = [&](int i, const char* label) { return base + "List/Row" + std::to_string(i) + "/" + label; };
    EXPECT_EQ(SpriteName(tab("NS1A")), "tab_selected");
    EXPECT_TRUE(Shown(base + "Loading"));
    // The relay must have taken NS1A's connection before the next tap. Otherwise NS2A's might come
    // first and be the one held.
    ASSERT_TRUE(Until([&] { return relay.connections() >= 1; }));

    Tap(tab("NS2A"));
    ASSERT_TRUE(Until([&] { return Shown(cell(0, "Label_Name")); }));
    EXPECT_EQ(Text(cell(0, "Label_Name")), "Di");
    // The reply for the selected tab ends the loading display even though the older request is
    // still open.
    EXPECT_FALSE(Shown(base + "Loading"));
    relay.Release();
    // Dropped (and logged), or shown where it does not belong.
    ASSERT_TRUE(Until([&] { return log.Contains("came after tab") || Text(cell(0, "Label_Name")) == "Ana"; }));
    Frames(2);
    EXPECT_EQ(Text(cell(0, "Label_Name")), "Di");  // NS1A's ranking did not replace it
    // NS2A has one saved record. A second row would be left over from NS1A's two.
    EXPECT_EQ(driver.FindPath(base + "List/Row1"), nullptr);
    EXPECT_EQ(SpriteName(tab("NS2A")), "tab_selected");
    EXPECT_EQ(SpriteName(tab("NS1A")), "tab");

    // An empty ranking empties the list.
    Tap(tab("NS3B"));
    // No record was saved for NS3B. Waiting for the row to disappear shows that the old list is
    // cleared and not kept under the new tab.
    ASSERT_TRUE(Until([&] { return driver.FindPath(base + "List/Row0") == nullptr; }));

    Tap(tab("NS1A"));
    // Waits for the second row, because the list of NS1A is complete with two.
    ASSERT_TRUE(Until([&] { return Shown(cell(1, "Label_Name")); }));
    auto* high = panel->GetComponent<ward::Menu_PanelHighScores>();
    struct Want {
        const char *rank, *name, *group, *score;
    } want[] = {{"1", "Ana", "T07", "130"}, {"2", "Bo", "T07", "120"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(cell(i, "Label_Rank")), want[i].rank);
        EXPECT_EQ(Text(cell(i, "Label_Name")), want[i].name);
        EXPECT_EQ(Text(cell(i, "Label_Tutorial_Group")), want[i].group);
        EXPECT_EQ(Text(cell(i, "Label_Score")), want[i].score);
        EXPECT_EQ(LabelColor(cell(i, "Label_Rank")), high->selectedColor);
        EXPECT_EQ(LabelColor(cell(i, "Label_Name")), engine::Color::Black());
    }
    EXPECT_EQ(LabelColor(tab("NS1A") + "/Label"), high->selectedColor);
    EXPECT_EQ(LabelColor(tab("NS2A") + "/Label"), high->deselectedColor);

    // The server goes: the connection message, and the list shown stays.
    server->Signal(SIGTERM);
    ASSERT_EQ(server->Wait(10), 0);
    // The relay still listens, but it cannot connect to the stopped server and closes the client,
    // which the panel has to report as a failed connection.
    Tap(tab("NS2A"));
    ASSERT_TRUE(Until([&] { return Shown(kPopMsg); }));
    EXPECT_EQ(Text(kPopMsg), kConnection);
    EXPECT_EQ(Text("UIRoot/Panel_PopMsg/Window/OKButton/Label"), "OK");
    EXPECT_FALSE(Shown(base + "Loading"));
    // These are still the two rows of NS1A, although NS2A was tapped last: a failed request leaves
    // the list alone.
    EXPECT_EQ(Text(cell(0, "Label_Name")), "Ana");
    EXPECT_EQ(Text(cell(1, "Label_Name")), "Bo");
}

}  // namespace
