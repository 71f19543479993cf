/*
 * Follows a scenario's brief from XML text to a scored debrief and then to storage on disk. Small
 * builders produce brief and quiz XML, ScenarioBrief reads it into sections and key actions, and
 * DebriefReport combines the brief, the quiz dictionary and a hand-written AttemptLog into points
 * per item, section and key action. The same sample log then goes through AttemptStore, which is
 * reopened over one directory to show what survives between runs. A last test applies the brief
 * reader to the scenarios' real content, so it depends on an environment variable while the others
 * carry their own data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"
#include "game/core/DocumentReader.h"
#include "game/core/ScenarioBrief.h"
#include "game/records/AttemptStore.h"
#include "game/records/DebriefReport.h"
#include "game/records/GameRecordInfo.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using ward::AttemptLog;
using ward::DebriefReport;
using ward::DocDict;
using ward::ScenarioBrief;

DocDict Parse(const std::string& xml) {
    auto r = ward::DocumentReader::ParseDocument(xml, "test");
    EXPECT_TRUE(r.dict) << r.error;
    // After a parse failure the caller still gets an empty dictionary, so the failure is recorded
    // with its error text and the test can run on without dereferencing an empty optional.
    return r.dict.value_or(DocDict{});
}

// Answer counts options from 1: quiz 1 has Answer 2, so its right answer is the second option,
// "Acute severe". Quiz 3 has no Rationale, and the exercise entry is found through the ID "Bed",
// which the brief's exercise gives as its Rationale.
const char* kQuizzes = R"(<Quizzes>
  <Quiz><ID>1</ID><Hint>h</Hint><Type>MCQ</Type><Question>How severe?</Question>
    <OptionList><Option>Moderate</Option><Option>Acute severe</Option></OptionList><Answer>2</Answer>
    <Rationale>PEF 45% of best.</Rationale></Quiz>
  <Quiz><ID>2</ID><Hint>h</Hint><Type>MCQ</Type><Question>Oxygen target?</Question>
    <OptionList><Option>88-92%</Option><Option>94-98%</Option></OptionList><Answer>2</Answer>
    <Rationale>Not at risk of hypercapnia.</Rationale></Quiz>
  <Quiz><ID>3</ID><Hint>h</Hint><Type>MCQ</Type><Question>When to recheck peak flow?</Question>
    <OptionList><Option>15-30 min</Option><Option>4 h</Option></OptionList><Answer>1</Answer></Quiz>
  <Exercise><ID>Bed</ID><Rationale>Upright frees the diaphragm.</Rationale></Exercise>
</Quizzes>)";

// Only the three parts that the tests vary are parameters; the rest is fixed and valid, so a
// reported problem comes from the argument passed in. The exercise is named "bed" in lower case,
// and that name is what sections and key actions refer to, while "Bed" is only the key of its
// rationale.
std::string Brief(const std::string& objectives, const std::string& sections, const std::string& keyActions) {
    return "<Brief><Title>Asthma</Title><ObjectiveList>" + objectives +
           "</ObjectiveList><Background>b</Background><Role>r</Role><ExpectedMinutes>20</ExpectedMinutes>"
           "<SourceList><Source>SIGN 158</Source></SourceList><SectionList>" +
           sections +
           "</SectionList><ExerciseList><Exercise><Name>bed</Name><Rationale>Bed</Rationale><Task>Position the bed.</Task>"
           "<Expected>Upright</Expected></Exercise></ExerciseList><KeyActionList>" +
           keyActions + "</KeyActionList><Reflection>What would you do sooner?</Reflection></Brief>";
}
// Three is the lowest accepted number of objectives. Doubling this string gives six, one more than
// the highest, which the failing cases below use.
const std::string kThree = "<Objective>a</Objective><Objective>b</Objective><Objective>c</Objective>";
// Items are separated by spaces and may mix quiz numbers with exercise names. Together the two
// sections hold 1, bed, 2 and 3; the key actions below must name items from this set.
const std::string kSections =
    "<Section><Title>Severity</Title><Items>1 bed</Items></Section><Section><Title>Treatment</Title><Items>2 3</Items></Section>";
const std::string kKeys = "<KeyAction><Name>Sat upright</Name><Item>bed</Item></KeyAction>"
                          "<KeyAction><Name>Oxygen started</Name><Item>2</Item></KeyAction>"
                          "<KeyAction><Name>Peak flow rechecked</Name><Item>3</Item></KeyAction>";

TEST(ScenarioBrief, ReadsEveryPartAndNamesWhatIsWrong) {
    auto good = ScenarioBrief::Read(Parse(Brief(kThree, kSections, kKeys)));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->objectives.size(), 3u);
    EXPECT_EQ(good->expectedMinutes, 20);
    // The sections' lists are joined in section order, with quiz numbers kept as strings so that
    // they can stand beside exercise names. The debrief shows its items in this same order.
    EXPECT_EQ(good->Items(), (std::vector<std::string>{"1", "bed", "2", "3"}));
    ASSERT_EQ(good->keyActions.size(), 3u);
    EXPECT_EQ(good->keyActions[1].item, "2");

    // Each case spoils one part of a valid brief and gives a fragment of the message expected for
    // it. The last two edit the finished text: Brief is built a second time only to find the
    // offset, and the lengths 21 and 4 must match "<Title>Asthma</Title>" and ">20<" exactly, or
    // the XML around them would be damaged too.
    struct Case {
        std::string xml, problem;
    } cases[] = {
        {Brief("<Objective>a</Objective><Objective>b</Objective>", kSections, kKeys), "has 2 objectives; write 3 to 5"},
        {Brief(kThree + kThree, kSections, kKeys), "has 6 objectives"},
        {Brief(kThree, "<Section><Title>S</Title><Items>1 wash</Items></Section>", kKeys), "item \"wash\" is neither"},
        {Brief(kThree, "<Section><Title>S</Title><Items>1 1</Items></Section>", ""), "item \"1\" is in two sections"},
        {Brief(kThree, kSections, "<KeyAction><Name>Called</Name><Item>7</Item></KeyAction>"), "item \"7\" is in no section"},
        {Brief(kThree, kSections, kKeys).replace(Brief(kThree, kSections, kKeys).find("<Title>Asthma</Title>"), 21, ""),
         "missing element \"Title\""},
        {Brief(kThree, kSections, kKeys).replace(Brief(kThree, kSections, kKeys).find(">20<"), 4, ">soon<"),
         "\"soon\" is not a number of minutes"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        EXPECT_FALSE(ScenarioBrief::Read(Parse(c.xml), &problems)) << c.problem;
        bool found = false;
        // One mistake may bring further problems with it. With sections reduced to "1 wash", for
        // instance, the key actions on bed, 2 and 3 have no section either, so the expected text
        // may stand anywhere in the list.
        for (auto& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.problem << "\n got: " << (problems.empty() ? "nothing" : problems.front());
    }
}

// Quiz 1 right at the second try, the bed exercise missed in three tries, quiz 2 right at once,
// quiz 3 never reached.
AttemptLog SampleAttempt() {
    // Times are seconds on a clock that does not start at zero: the first entry is at 10 and the
    // last at 130. That offset lets the tests tell a raw log time from time elapsed since the
    // start.
    AttemptLog log;
    log.Dialog(10, "Patient", "I can't breathe");
    log.QuizShown(20, 1, "full flow", true);
    log.QuizTry(25, 1, false);
    log.QuizTry(30, 1, true);
    log.ExerciseTry(40, "bed", 1, false);
    log.ExerciseTry(45, "bed", 2, false);
    log.ExerciseTry(50, "bed", 3, false);
    log.QuizShown(60, 2, "full flow", true);
    log.QuizTry(70, 2, true);
    log.Dialog(130, "Nurse", "Well done");
    return log;
}

TEST(DebriefReport, ItemsSectionsAndKeyActionsFollowTheAttempt) {
    wardtest::LogCapture quiet;
    auto brief = ScenarioBrief::Read(Parse(Brief(kThree, kSections, kKeys)));
    // A failed read must end the test here, because the brief is dereferenced in the Build call.
    ASSERT_TRUE(brief);
    DocDict quizzes = Parse(kQuizzes);
    DebriefReport r = DebriefReport::Build("NS1A", *brief, &quizzes, SampleAttempt());

    // Measured from first entry to last, dialog included: 130 - 10 = 120.
    EXPECT_DOUBLE_EQ(r.timeTaken(), 120);
    // Quiz 1 earns 5 at its second try, bed 0 after three misses, quiz 2 earns 10 at its first try
    // and quiz 3 earns 0, which makes 15 of 4 x 10.
    EXPECT_EQ(r.points, 15);
    EXPECT_EQ(r.offered, 40);  // an item never reached is still offered, and missed

    ASSERT_EQ(r.items.size(), 4u);
    EXPECT_EQ(r.items[0].key, "1");
    EXPECT_EQ(r.items[0].question, "How severe?");
    EXPECT_EQ(r.items[0].rightAnswer, "Acute severe");
    EXPECT_EQ(r.items[0].rationale, "PEF 45% of best.");
    ASSERT_EQ(r.items[0].tries.size(), 2u);
    EXPECT_FALSE(r.items[0].tries[0].correct);
    EXPECT_TRUE(r.items[0].tries[1].correct);
    EXPECT_EQ(r.items[0].points, 5);

    EXPECT_EQ(r.items[1].key, "bed");
    EXPECT_TRUE(r.items[1].exercise);
    // An exercise has no question of its own in the quiz file, so the task and expected result
    // come from the brief and only the rationale comes from the quiz dictionary.
    EXPECT_EQ(r.items[1].question, "Position the bed.");
    EXPECT_EQ(r.items[1].rightAnswer, "Upright");
    EXPECT_EQ(r.items[1].rationale, "Upright frees the diaphragm.");
    EXPECT_EQ(r.items[1].tries.size(), 3u);
    EXPECT_EQ(r.items[1].points, 0);

    EXPECT_EQ(r.items[2].points, 10);
    EXPECT_EQ(r.items[3].key, "3");
    // Quiz 3 is absent from the log, yet its right answer is still filled in, so the report can
    // show what was missed.
    EXPECT_FALSE(r.items[3].reached);
    EXPECT_EQ(r.items[3].rightAnswer, "15-30 min");

    ASSERT_EQ(r.sections.size(), 2u);
    // Section totals add up their own items: 5 + 0 of 20 for quiz 1 and bed, then 10 + 0 of 20 for
    // quizzes 2 and 3.
    EXPECT_EQ(r.sections[0].points, 5);
    EXPECT_EQ(r.sections[0].offered, 20);
    EXPECT_EQ(r.sections[1].points, 10);

    ASSERT_EQ(r.keyActions.size(), 3u);
    EXPECT_FALSE(r.keyActions[0].done);  // three wrong tries: missed, at its last try
    EXPECT_DOUBLE_EQ(r.keyActions[0].time, 50);
    EXPECT_TRUE(r.keyActions[1].done);
    EXPECT_DOUBLE_EQ(r.keyActions[1].time, 70);
    EXPECT_FALSE(r.keyActions[2].done);

    std::string text = r.ToText();
    // The stored time stays the raw 70, while the text counts from the first log entry: 70 - 10 =
    // 60 seconds, printed as 1 min 0 s.
    EXPECT_NE(text.find("Oxygen started: at 1 min 0 s"), std::string::npos) << text;
    EXPECT_NE(text.find("Sat upright: missed"), std::string::npos) << text;
}

// A quiz the graph shows without the flow and scores as an exercise ("pulse") counts once,
// as the exercise: the quiz itself is no item of its own, so the offer matches the scenario's.
TEST(DebriefReport, AQuizTheGraphScoresCountsOnlyAsItsExercise) {
    wardtest::LogCapture quiet;
    const std::string sections = "<Section><Title>All</Title><Items>1 bed</Items></Section>";
    // The shared key actions cannot be used here: they name items 2 and 3, which this single
    // section leaves out, and the reader would refuse the brief.
    auto brief = ScenarioBrief::Read(Parse(Brief(kThree, sections, "<KeyAction><Name>Sat</Name><Item>bed</Item></KeyAction>")));
    ASSERT_TRUE(brief);
    DocDict quizzes = Parse(kQuizzes);
    AttemptLog log;
    log.QuizShown(10, 1, "full flow", true);
    log.QuizTry(12, 1, true);
    log.QuizShown(20, 2, "no flow", false);
    log.ExerciseTry(25, "bed", 1, true);
    DebriefReport r = DebriefReport::Build("NS3B", *brief, &quizzes, log);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].key, "1");
    EXPECT_EQ(r.items[1].key, "bed");
    // Quiz 1 and bed were both right at the first try, 10 + 10. Quiz 2 was shown but is in no
    // section, so it adds nothing to either total.
    EXPECT_EQ(r.points, 20);
    EXPECT_EQ(r.offered, 20);
}

ward::GameRecordInfo Record(const std::string& id, int score) {
    return ward::GameRecordInfo(id, "Sam", ward::GameRecordInfo::Now(), "2.1", "A", "NS1A", score, 140, false);
}

TEST(AttemptStore, KeepsEachRecordsAttemptAcrossRunsAndOnlyWhileTheRecordIsKept) {
    wardtest::TempDir dir;
    wardtest::LogCapture log;
    auto first = Record("s1", 100), second = Record("s2", 120);
    {
        ward::AttemptStore store(dir.path());
        // The last argument lists the records still kept, the new one included. An attempt whose
        // record is missing from that list is dropped during the same call.
        ASSERT_TRUE(store.Put(first, SampleAttempt(), {first}));
        ASSERT_TRUE(store.Put(second, AttemptLog{}, {second, first}));
        ASSERT_TRUE(store.SetReflection(first, "I would call sooner."));
    }
    {
        // A new store over the same directory has only the files to go on, so what it finds proves
        // that the earlier block wrote the log and the reflection to disk.
        ward::AttemptStore store(dir.path());
        auto a = store.Find(first);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->reflection, "I would call sooner.");
        EXPECT_EQ(a->log.ToJson(), SampleAttempt().ToJson());
        // The first record has left the store: its attempt goes with the next change.
        auto third = Record("s3", 90);
        ASSERT_TRUE(store.Put(third, AttemptLog{}, {third, second}));
        EXPECT_FALSE(store.Find(first));
        EXPECT_TRUE(store.Find(second));
        EXPECT_EQ(store.attempts().size(), 2u);
        // A reflection cannot bring back a dropped attempt; the call reports false instead of
        // creating an entry.
        EXPECT_FALSE(store.SetReflection(first, "late"));
        // A data clearing deleted the second record: its attempt and reflection go too.
        ASSERT_TRUE(store.Prune({third}));
    }
    {
        ward::AttemptStore store(dir.path());
        // Only the third attempt is left after reopening, which shows that Prune writes its result
        // to disk and does not merely change memory.
        EXPECT_FALSE(store.Find(second));
        EXPECT_EQ(store.attempts().size(), 1u);
    }
    // A damaged file is moved aside and the store starts empty.
    for (const char* bytes : {"{", R"({"attempts": [{"record": "x", "log": [{"kind": "try"}]}]})", "[]"}) {
        // The three contents fail at different depths: JSON cut short, well-formed JSON whose
        // "try" entry has nothing but its kind, and an array where an object is expected.
        dir.Write("GameRecord.attempts.json", bytes);
        ward::AttemptStore store(dir.path());
        EXPECT_TRUE(store.attempts().empty()) << bytes;
        EXPECT_FALSE(std::filesystem::exists(dir / "GameRecord.attempts.json")) << bytes;
    }
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        aside += e.path().filename().string().rfind("GameRecord.attempts.json.damaged-", 0) == 0;
    // One file per damaged input: the names given to the moved files must differ even when they
    // are made in quick succession, or a later one would replace an earlier one.
    EXPECT_EQ(aside, 3);
}

// Each scenario's own pre-brief reads, has a bar per section of its graph, and covers every
// quiz and exercise it scores: items of 10 points each add up to the scenario's maximum.
TEST(ScenarioBrief, EachScenariosBriefCoversEveryScoredItem) {
    const char* content = std::getenv("WARDSIM_CONTENT_DIR");
    // Without the variable the test fails rather than being skipped, so a run needs the content
    // directory set.
    ASSERT_TRUE(content);
    engine::Resources resources;
    resources.SetRoot(content);
    struct Case {
        const char* scene;
        std::size_t sections;
        std::size_t maximum;
    };
    // NS1A: twelve quizzes and two exercises; NS3B: nine quizzes, quiz 4 as the graph's
    // "pulse" and the five foot checks; NS1B: ten quizzes and three exercises.
    for (const Case& c : {Case{"NS1A", 5, 140}, Case{"NS3B", 3, 150}, Case{"NS1B", 4, 130}}) {
        SCOPED_TRACE(c.scene);
        auto doc = ward::DocumentReader::XmlToDictionary(resources, ScenarioBrief::ResourcePath(c.scene));
        ASSERT_TRUE(doc);
        auto brief = ScenarioBrief::Read(*doc);
        ASSERT_TRUE(brief);
        EXPECT_EQ(brief->sections.size(), c.sections);
        // For NS1A, 12 quizzes and 2 exercises make 14 items, and 14 x 10 = 140. An item left out
        // of the brief's sections would lower this product.
        EXPECT_EQ(brief->Items().size() * 10, c.maximum);
    }
}

}  // namespace
