/*
 * Checks how XML text becomes a dictionary, how quizzes, case notes and exercise rationales are
 * read out of it, and how enumerations convert to and from text. The lookup tests parse inline XML
 * and hand the resulting dictionary on, so a change in the conversion can fail them too. The shape
 * matters throughout: a repeated element becomes a list, a single one does not. Tests that expect
 * a logged message create their LogCapture before the calls that write it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/records/CommonFunction.h"
#include "game/core/Constants.h"
#include "game/core/SceneDocuments.h"
#include "support/EngineFixture.h"

using namespace ward;

namespace {

// Folds the three outcomes of a parse into one string, so a table row can expect a failure and a
// result alike. The JSON is compared as exact text, so key order counts: Name stays ahead of
// Image, as in the document.
std::string Convert(const std::string& xml) {
    DocParseResult r = CommonFunction::ParseDocument(xml, "test.xml");
    if (!r.wellFormed) return "error";
    if (!r.dict) return "nothing";
    return ToJson(*r.dict).dump();
}

TEST(DocumentConversion, Cases) {
    wardtest::LogCapture log;
    struct Case {
        const char* xml;
        const char* json;
    };
    const Case cases[] = {
        // a name that occurs once maps to its value, never to a list of one
        {"<r><CaseNote><NoteID>1</NoteID></CaseNote></r>", R"({"CaseNote":{"NoteID":"1"}})"},
        {"<r><Option>A</Option><Option>B</Option></r>", R"({"Option":["A","B"]})"},
        {"<r><Option>A</Option><Option/><Option>C</Option></r>", R"({"Option":["A","","C"]})"},
        // empty and white-space-only elements read as empty text; texts are not trimmed
        {"<r><A/><B>   </B><C> x y </C></r>", R"({"A":"","B":"","C":" x y "})"},
        {"<r><Q>a &amp; b &lt;c&gt;</Q></r>", R"({"Q":"a & b <c>"})"},
        {"<r><Option><Name>N</Name><Image>img</Image></Option><Option><Name>M</Name><Image/></Option></r>",
         R"({"Option":[{"Name":"N","Image":"img"},{"Name":"M","Image":""}]})"},
        // attributes are dropped; CDATA, comments and mixed content do not read as text
        {"<r><A k=\"v\">t</A><B><![CDATA[x]]></B><C><!--c--></C><D>t<E/></D></r>",
         R"({"A":"t","B":{"#cdata-section":""},"C":{"#comment":""},"D":{"#text":"","E":""}})"},
        // a declaration or comment in front of the root element is skipped
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- notes -->\n<r><A>1</A></r>", R"({"A":"1"})"},
        {"<r/>", "{}"},
        {"<r><A>1</A>", "error"},
        {"", "error"},
        // exactly one root element; a comment after it is fine
        {"<r><A>1</A></r>\n<!-- end -->\n", R"({"A":"1"})"},
        {"<r><A>1</A></r><s/>", "error"},
        {"<?xml version=\"1.0\"?><r/><!-- c --><r/>", "error"},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.xml), c.json) << c.xml;
    EXPECT_TRUE(log.Contains("test.xml: not well-formed XML at line 1, column", engine::LogLevel::Error));
}

TEST(DocumentConversion, ParseErrorNamesTheLine) {
    wardtest::LogCapture log;
    // The mismatched closing tag stands on the third line of the text, after two line breaks.
    DocParseResult r = CommonFunction::ParseDocument("<r>\n  <A>1</A>\n  <B>2</C>\n</r>", "XML/NS1A_Quiz");
    EXPECT_FALSE(r.wellFormed);
    EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;
    DocParseResult twoRoots = CommonFunction::ParseDocument("<Quizzes>\n</Quizzes>\n\n<Quizzes/>\n", "XML/NS1A_Quiz");
    EXPECT_FALSE(twoRoots.wellFormed);
    EXPECT_EQ(twoRoots.error, "line 4, column 1: a second root element <Quizzes>; a document has exactly one root element");
}

// Conversion from text takes an exact name or a number: " 3" gives the enumerator with value 3,
// leading space included, while "mcqlong" throws because case counts.
TEST(Enumerations, NamesTravelAsText) {
    EXPECT_EQ(ToString(Enums::FlowEvent::CameraLookAt), "CameraLookAt");
    EXPECT_EQ(ToString(Enums::Properties::SceneAtlas), "SceneAtlas");
    EXPECT_EQ(ToString(static_cast<Enums::Scene>(5)), "NS3A");
    EXPECT_EQ(CommonFunction::StringToEnum<Enums::QuizType>("MCQLong"), Enums::QuizType::MCQLong);
    EXPECT_EQ(CommonFunction::StringToEnum<Enums::Scene>(" 3"), Enums::Scene::NS2A);
    EXPECT_THROW(CommonFunction::StringToEnum<Enums::QuizType>("mcqlong"), std::invalid_argument);
    EXPECT_EQ(CommonFunction::GetEnumLength<Enums::Scene>(), 9);
    EXPECT_EQ(Constants::Score::MaxScore(Enums::Scene::Menu), 0);
    EXPECT_EQ(Constants::Score::MaxScore(Enums::Scene::NS2B), 200);
}

// The order of entries is part of the test. Quizzes 1 to 3 are sound, 4 and 5 each hold one fault,
// and the entry with ID "x" stands before a sound quiz 7 to show what a bad id does to the search
// behind it.
const char* kQuizzes = R"(<Quizzes>
  <Quiz><ID>1</ID><Hint>Think airway.</Hint><Type>MCQ</Type><Question>First?</Question>
    <OptionList><Option>Airway</Option><Option>Breathing</Option></OptionList><Answer> 1 </Answer></Quiz>
  <Quiz><ID>2</ID><Hint/><Type>DragAndDropImage</Type><Question>Drag.</Question>
    <OptionList><Option><Name>Mask</Name><Image>mask</Image></Option><Option><Name>Cannula</Name><Image>can</Image></Option>
      <Option><Name>Bag</Name><Image>bag</Image></Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>3</Answer></AnswerList></Quiz>
  <Quiz><ID>3</ID><Hint/><Type>MultiSelection</Type><Question>Pick.</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><AnswerList><Answer>2</Answer></AnswerList></Quiz>
  <Quiz><ID>4</ID><Hint/><Type>mcq</Type><Question>Bad type</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>5</ID><Hint/><Type>MCQ</Type><Question>One option</Question>
    <OptionList><Option>a</Option></OptionList><Answer>1</Answer></Quiz>
  <Quiz><ID>x</ID></Quiz>
  <Quiz><ID>7</ID><Hint/><Type>MCQ</Type><Question>After a bad id</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer></Quiz>
</Quizzes>)";

TEST(QuizLookup, ReadsEachKindAndRejectsMalformedEntries) {
    wardtest::LogCapture log;
    // The result is dereferenced without a check, so the text above must stay well formed whatever
    // faults its quizzes hold.
    DocDict doc = *CommonFunction::ParseDocument(kQuizzes, "quiz.xml").dict;

    auto mcq = SceneDocuments::FindQuiz(doc, 1);
    ASSERT_TRUE(mcq);
    // Answers count from 1 in the document and answerIndex from 0, so " 1 " becomes 0. The spaces
    // around the number do no harm, although the conversion itself keeps them.
    EXPECT_EQ(mcq->answerIndex, 0);
    EXPECT_EQ(mcq->options, (std::vector<std::string>{"Airway", "Breathing"}));
    EXPECT_EQ(mcq->hint, "Think airway.");

    auto dnd = SceneDocuments::FindQuiz(doc, 2);
    ASSERT_TRUE(dnd);
    // There is one flag per option: answers 1 and 3 of three options set the first and last, and
    // requiredCount is the number of flags set.
    EXPECT_EQ(dnd->correctFlags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(dnd->requiredCount, 2);
    EXPECT_EQ(dnd->imageOptions[1].image, "can");

    auto msq = SceneDocuments::FindQuiz(doc, 3);
    ASSERT_TRUE(msq);
    // Unlike answerIndex, these numbers stay as the document counts them, from 1.
    EXPECT_EQ(msq->answers, std::vector<int>{2});  // a single answer is allowed here

    struct Bad {
        int id;
        const char* message;
    };
    const Bad bad[] = {
        {4, "quiz 4: \"Type\" is \"mcq\", not a quiz type"},
        {5, "quiz 5: \"Option\" should occur at least twice"},
        {7, "quiz 7: \"ID\" is not a whole number"},  // the bad id before it stops the search
        {99, "quiz 99: \"ID\" is not a whole number"},
    };
    for (const Bad& b : bad) {
        // Cleared for each id, so a message left by an earlier lookup cannot satisfy the check. Id
        // 99 is in no entry, yet it reports the bad id, because the search stops there before it
        // reaches the end.
        log.Clear();
        EXPECT_FALSE(SceneDocuments::FindQuiz(doc, b.id)) << b.id;
        EXPECT_TRUE(log.Contains(b.message, engine::LogLevel::Error)) << b.message;
    }
    // A lone Quiz converts to a plain dictionary instead of a list, and this one has nothing but
    // its ID; the lookup gives no quiz.
    DocDict single = *CommonFunction::ParseDocument("<q><Quiz><ID>1</ID></Quiz></q>", "one.xml").dict;
    EXPECT_FALSE(SceneDocuments::FindQuiz(single, 1));
    DocDict missingId = *CommonFunction::ParseDocument(
        "<q><Quiz><ID>1</ID><Hint/><Type>MCQ</Type><Question>?</Question><OptionList><Option>a</Option>"
        "<Option>b</Option></OptionList><Answer>1</Answer></Quiz><Quiz><ID>2</ID></Quiz></q>", "two.xml").dict;
    log.Clear();
    // The second entry lacks everything except its ID, but the search for 3 passes it by and
    // reports an unknown id. Only the matching entry has its other elements checked.
    EXPECT_FALSE(SceneDocuments::FindQuiz(missingId, 3));
    EXPECT_TRUE(log.Contains("quiz 3: no quiz has this id"));
}

// The rationale is optional; the right answer reads as the student saw it, for every kind.
TEST(QuizLookup, RationaleAndTheRightAnswerAsShown) {
    wardtest::LogCapture log;
    DocDict doc = *CommonFunction::ParseDocument(R"(<Quizzes>
  <Quiz><ID>1</ID><Hint/><Type>MCQ</Type><Question>?</Question>
    <OptionList><Option>Airway</Option><Option>Breathing</Option></OptionList><Answer>2</Answer>
    <Rationale>Because.</Rationale></Quiz>
  <Quiz><ID>2</ID><Hint/><Type>MCQImage</Type><Question>?</Question>
    <OptionList><Option><Name>Mask</Name><Image>m</Image></Option><Option><Name>Cannula</Name><Image>c</Image></Option></OptionList>
    <Answer>2</Answer></Quiz>
  <Quiz><ID>3</ID><Hint/><Type>MultiSelection</Type><Question>?</Question>
    <OptionList><Option>a</Option><Option>b</Option><Option>c</Option></OptionList>
    <AnswerList><Answer>1</Answer><Answer>3</Answer></AnswerList></Quiz>
  <Quiz><ID>4</ID><Hint/><Type>DragAndDropImage</Type><Question>?</Question>
    <OptionList><Option><Name>A</Name><Image>a</Image></Option><Option><Name>B</Name><Image>b</Image></Option>
      <Option><Name>C</Name><Image>c</Image></Option></OptionList>
    <AnswerList><Answer>3</Answer><Answer>2</Answer></AnswerList></Quiz>
  <Quiz><ID>5</ID><Hint/><Type>MCQLong</Type><Question>?</Question>
    <OptionList><Option>A long paragraph.</Option><Option>Another one.</Option></OptionList><Answer>2</Answer></Quiz>
  <Quiz><ID>6</ID><Hint/><Type>MCQ</Type><Question>?</Question>
    <OptionList><Option>a</Option><Option>b</Option></OptionList><Answer>1</Answer><Rationale><b/></Rationale></Quiz>
  <Exercise><ID>Bed</ID><Rationale>Upright.</Rationale></Exercise>
  <Exercise><ID>Lung</ID><Rationale>Side to side.</Rationale></Exercise>
</Quizzes>)", "quiz.xml").dict;
    struct Case {
        int id;
        const char* rationale;
        const char* answer;
    };
    // Several answers are joined in option order, not answer order: quiz 4 lists 3 then 2 and
    // reads "B, C". MCQLong gives the option's number in place of its paragraph, and a quiz
    // without a Rationale reads as empty text.
    const Case cases[] = {
        {1, "Because.", "Breathing"}, {2, "", "Cannula"}, {3, "", "a, c"}, {4, "", "B, C"}, {5, "", "option 2"},
    };
    for (const Case& c : cases) {
        auto q = SceneDocuments::FindQuiz(doc, c.id);
        ASSERT_TRUE(q) << c.id;
        EXPECT_EQ(q->rationale, c.rationale) << c.id;
        EXPECT_EQ(SceneDocuments::RightAnswerText(*q), c.answer) << c.id;
    }
    // A Rationale may be absent, but one that holds an element converts to a dictionary and not to
    // text. That rejects the whole quiz, though its other elements are sound.
    EXPECT_FALSE(SceneDocuments::FindQuiz(doc, 6));
    EXPECT_TRUE(log.Contains("quiz 6: \"Rationale\" should hold text", engine::LogLevel::Error));

    EXPECT_EQ(SceneDocuments::FindExerciseRationale(doc, "Lung"), "Side to side.");
    EXPECT_EQ(SceneDocuments::FindExerciseRationale(doc, "Bed"), "Upright.");
    // An unknown exercise gives empty text, so the logged error is what tells it from a rationale
    // that is really empty.
    EXPECT_EQ(SceneDocuments::FindExerciseRationale(doc, "Wound"), "");
    EXPECT_TRUE(log.Contains("exercise Wound: the quiz document has no rationale for it", engine::LogLevel::Error));
}

TEST(CaseNoteLookup, SingleNoteNoMatchAndMissingElements) {
    wardtest::LogCapture log;
    DocDict one = *CommonFunction::ParseDocument(
        "<Notes><CaseNote><NoteID>1</NoteID><Scenario>s</Scenario><Present>p</Present><Past/>"
        "<Labs>l</Labs><Diagnosis>d</Diagnosis><Assessment>a</Assessment><IMR>i</IMR></CaseNote></Notes>", "n.xml").dict;
    // A document with one CaseNote holds no list, and the lookup must accept that shape as well.
    auto note = SceneDocuments::FindCaseNote(one, 1);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->found);
    EXPECT_EQ(note->labs, "l");
    EXPECT_EQ(note->past, "");
    // No match is still a result, with found false and empty texts. An empty return is kept for a
    // malformed note, so callers have to test both.
    auto none = SceneDocuments::FindCaseNote(one, 2);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->found);
    EXPECT_EQ(none->scenario, "");
    DocDict broken = *CommonFunction::ParseDocument(
        "<Notes><CaseNote><NoteID>1</NoteID></CaseNote><CaseNote><NoteID>2</NoteID></CaseNote></Notes>", "b.xml").dict;
    // The first note is just as incomplete, but the message names note 2: notes that do not match
    // are skipped without checking their elements.
    EXPECT_FALSE(SceneDocuments::FindCaseNote(broken, 2));
    EXPECT_TRUE(log.Contains("case note 2: missing element \"Scenario\""));
}

}  // namespace
