/*
 * Pins down the form and reply formats used with the courseware server, without needing that
 * server. Outgoing values pass through AESEncryption into an ordered, percent-encoded Form;
 * incoming XML is turned into save, ranking and sign-in results from ready-made HttpRequest
 * objects. One key is shared by the tests, so text encrypted in one place can be compared or
 * decrypted in another. The closing test changes the engine's settings and expects PostForm to
 * refuse before sending.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/platform/Platform.h"
#include "game/records/CommonFunction.h"
#include "game/records/AESEncryption.h"
#include "game/records/Form.h"
#include "game/records/GameRecordNetwork.h"
#include "game/records/XmlReply.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using ward::AESEncryption;
using ward::CommonFunction;
using ward::GameRecordNetwork;
using ward::SaveOutcome;

// Exactly 16 bytes, the length the field key must have; the settings test below shows other
// lengths being refused.
constexpr const char* kKey = "tHwOqLmPzYdK7cXb";
const std::string kBom = "\xEF\xBB\xBF";

// Vectors made with an independent AES implementation (the OpenSSL command line).
TEST(AESEncryption, MatchesKnownVectorsBothWays) {
    // The lengths cover the padding cases. "hello" fits one 16-byte block; the second text is 19
    // bytes in UTF-8, since é takes two, and fills two blocks; the third is exactly 16 bytes and
    // still grows to 32.
    struct Case {
        std::string key, plain, base64;
    } cases[] = {
        {kKey, "hello", "Bsf9jbzCophqbUB9swC0Fg=="},
        {kKey, "Mei Ling Tan é 2.2", "nSqHP64mMcj8n5qmembjfU0qoNDgBQ8sp6ic08jQETw="},
        {kKey, "0123456789abcdef", "NgWqeQ2+aZyw5wW2Q1cagJPwZFU0+MOkXrkmN1ZOHfM="},  // a whole padding block
        {"QWERTYUIOPASDFGH", "hello", "3Zdpoq7tvIBIXyyMou3Z5w=="},
    };
    for (const Case& c : cases) {
        AESEncryption aes(c.key);
        EXPECT_EQ(aes.EncryptBase64(c.plain), c.base64) << c.plain;
        EXPECT_EQ(aes.DecryptFromBase64(c.base64), c.plain) << c.plain;
    }
}

TEST(AESEncryption, EdgesAndErrors) {
    AESEncryption aes(kKey);
    // Empty text gives empty output instead of a block of padding, so an empty form field can stay
    // empty when sent.
    EXPECT_EQ(aes.EncryptBase64(""), "");
    EXPECT_TRUE(aes.EncryptBin("").empty());
    // Another key, a cut cipher text or a bad pad: "keyError", never an exception.
    EXPECT_EQ(aes.DecryptFromBase64("3Zdpoq7tvIBIXyyMou3Z5w=="), "keyError");
    std::vector<std::uint8_t> cut = aes.EncryptBin("hello world, two blocks long");
    // The 28-byte text encrypts to 32 bytes. Taking off 3 leaves 29, which is no whole number of
    // 16-byte blocks.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(aes.DecryptFromBytes(cut), "keyError");
    // A leading byte-order mark is dropped.
    EXPECT_EQ(aes.DecryptFromBytes(aes.EncryptBin(kBom + "x")), "x");

    // Turns the expected exception into its message so that it can be compared. Only
    // std::invalid_argument is caught; another exception type would escape and fail the test.
    auto message = [](auto f) {
        try {
            f();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Misuse by the caller throws, unlike undecryptable data, which yields "keyError". Calling
    // rfind with position 0 tests for a prefix, so each message must begin with the name of the
    // offending argument.
    EXPECT_EQ(message([&] { aes.DecryptFromBytes({}); }).rfind("cipherText", 0), 0u);
    EXPECT_EQ(message([] { AESEncryption("").EncryptBin("x"); }).rfind("key", 0), 0u);
    EXPECT_EQ(message([] { AESEncryption("short").EncryptBase64("x"); }).rfind("key", 0), 0u);
    // In turn: a length that is not a multiple of four, padding before the end, a character
    // outside the alphabet, a missing "=", unused bits that are not zero ("QR==" where "QQ==" is
    // the canonical form), and nothing but padding.
    for (const char* bad : {"abc", "ab=c", "a*cd", "Bsf9jbzCophqbUB9swC0Fg=", "QR==", "===="})
        EXPECT_NE(message([&] { aes.DecryptFromBase64(bad); }), "no error") << bad;
}

TEST(FormEncryptGet, ActionPlainFieldsEncryptedInOrderAndPercentEncoded) {
    // The names are deliberately out of alphabetical order, because fields must keep the order
    // given. The action goes first and unencrypted.
    ward::Form f = CommonFunction::FormEncryptGet("saveChallenge1A", {{"b", "hello"}, {"a", ""}, {"c", "hello"}}, kKey);
    ASSERT_EQ(f.fields.size(), 4u);
    EXPECT_EQ(f.fields[0], (std::pair<std::string, std::string>{"action", "saveChallenge1A"}));
    EXPECT_EQ(f.fields[1].first, "b");
    EXPECT_EQ(f.fields[2], (std::pair<std::string, std::string>{"a", ""}));  // empty stays empty
    EXPECT_EQ(f.fields[1].second, f.fields[3].second);                      // fixed vector
    EXPECT_EQ(f.Encode(), "action=saveChallenge1A&b=Bsf9jbzCophqbUB9swC0Fg%3D%3D&a=&c=Bsf9jbzCophqbUB9swC0Fg%3D%3D");
    // A space becomes "+", so a real plus must become %2B to remain distinct. Base64 text can
    // contain "+", "/" and "=", and é is escaped as its two UTF-8 bytes.
    EXPECT_EQ(ward::Form::Escape("a b+c/d=é"), "a+b%2Bc%2Fd%3D%C3%A9");
}

TEST(StringDataToXml, DropsOnlyAByteOrderMark) {
    EXPECT_TRUE(CommonFunction::StringDataToXml(kBom + "<root><result data=\"ok\"/></root>"));
    EXPECT_TRUE(CommonFunction::StringDataToXml("<root><result data=\"ok\"/></root>"));
    ward::XmlReply bad = CommonFunction::StringDataToXml(kBom + "<root><result");
    EXPECT_FALSE(bad);
    EXPECT_FALSE(bad.error.empty());
}

TEST(DestectConnectionErrorMessage, MapsHostLookupFailures) {
    const std::string lost = "The connection to Orvanel is not successful.";
    // Host lookup failures are recognised whatever their letter case and replace the fallback
    // given as second argument. Other errors return that fallback, or "error" when it is empty.
    EXPECT_EQ(CommonFunction::DestectConnectionErrorMessage("COULD NOT RESOLVE HOST: x", "d"), lost);
    EXPECT_EQ(CommonFunction::DestectConnectionErrorMessage("Host not found", ""), lost);
    EXPECT_EQ(CommonFunction::DestectConnectionErrorMessage("HTTP/1.1 500", "d"), "d");
    EXPECT_EQ(CommonFunction::DestectConnectionErrorMessage("HTTP/1.1 500", ""), "error");
}

TEST(CoursewareReplies, SaveReplies) {
    using K = SaveOutcome::Kind;
    // Rejected means that a 200 reply did not say exactly "ok", with case significant. Failed
    // means that the exchange itself went wrong: the 500 case carries an accepting body, yet the
    // status decides.
    struct Case {
        long status;
        std::string body;
        K kind;
        std::string error;  // "*": any parser message
    } cases[] = {
        {200, kBom + R"(<root><result data="ok"/></root>)", K::Accepted, ""},
        {200, R"(<root><result data="ok"/></root>)", K::Accepted, ""},
        {200, kBom + R"(<root><result data="OK"/></root>)", K::Rejected, "Invalid XML attribute"},
        {200, kBom + R"(<root><other/></root>)", K::Rejected, "the reply has no root/result element"},
        {200, kBom + "not xml <", K::Rejected, "*"},
        {500, kBom + R"(<root><result data="ok"/></root>)", K::Failed, "HTTP 500"},
    };
    for (const Case& c : cases) {
        SaveOutcome o = GameRecordNetwork::ReadSaveReply(*engine::HttpRequest::Answered("u", c.status, c.body));
        EXPECT_EQ(o.kind, c.kind) << c.body;
        if (c.error == "*") EXPECT_FALSE(o.error.empty());
        else EXPECT_EQ(o.error, c.error) << c.body;
    }
    // A request that never got an answer passes on its transport error unchanged.
    EXPECT_EQ(GameRecordNetwork::ReadSaveReply(*engine::HttpRequest::Failed("u", "Could not resolve host: x")).error,
              "Could not resolve host: x");
}

TEST(CoursewareReplies, TopTenEntriesAreDecryptedInRankOrder) {
    AESEncryption aes(kKey), other("QWERTYUIOPASDFGH");
    // The second entry is faulty in three ways: a name encrypted under another key, a group that
    // is not Base64, and no score attribute. Its element is also named differently, so entries are
    // not picked by one fixed name.
    std::string body = kBom + "<user><a studentName=\"" + aes.EncryptBase64("Ana") + "\" studTutorialGroup=\"" +
                       aes.EncryptBase64("T01") + "\" score=\"" + aes.EncryptBase64("140") + "\"/>" +
                       "<b studentName=\"" + other.EncryptBase64("Bo") + "\" studTutorialGroup=\"!!\" /></user>";
    auto reply = GameRecordNetwork::ReadTop10Reply(*engine::HttpRequest::Answered("u", 200, body), kKey);
    ASSERT_FALSE(reply.failed);
    ASSERT_EQ(reply.entries.size(), 2u);
    EXPECT_EQ(reply.entries[0].studentName, "Ana");
    EXPECT_EQ(reply.entries[0].studTutorialGroup, "T01");
    EXPECT_EQ(reply.entries[0].score, "140");
    EXPECT_EQ(reply.entries[1].studentName, "keyError");
    // DecryptFromBase64 throws on malformed Base64, but here it ends as the same "keyError"
    // marker, so one bad field does not lose the rest of the list. The absent score stays empty
    // instead.
    EXPECT_EQ(reply.entries[1].studTutorialGroup, "keyError");
    EXPECT_EQ(reply.entries[1].score, "");
    EXPECT_TRUE(GameRecordNetwork::ReadTop10Reply(*engine::HttpRequest::Answered("u", 200, kBom + "<user/>"), kKey).entries.empty());
}

TEST(CoursewareReplies, SignInReplies) {
    auto read = [](const std::string& data) {
        return GameRecordNetwork::ReadLoginReply(
            *engine::HttpRequest::Answered("u", 200, kBom + "<user_result><data " + data + "/></user_result>"));
    };
    EXPECT_TRUE(read(R"(FamilyName="Tan")").succeeded);
    // Error outranks FamilyName, so a reply holding both is a refused sign-in.
    auto both = read(R"(Error="Wrong password" FamilyName="Tan")");
    EXPECT_FALSE(both.succeeded);
    EXPECT_EQ(both.errorMessage, "Wrong password");
    auto neither = read("");
    // With neither attribute nothing is set: not failed, not succeeded and no message. Callers
    // have to expect this third state.
    EXPECT_FALSE(neither.failed || neither.succeeded || !neither.errorMessage.empty());
    EXPECT_TRUE(GameRecordNetwork::ReadLoginReply(*engine::HttpRequest::Answered("u", 503, "")).failed);
}

TEST(CoursewareRequests, ScenarioNames) {
    EXPECT_EQ(GameRecordNetwork::ScenarioCode("NS5B"), "5B");
    // A name that is no NS scenario gives an empty code, and the ranking type of a scene such as
    // Menu is empty too.
    EXPECT_EQ(GameRecordNetwork::ScenarioCode("Menu"), "");
    EXPECT_EQ(GameRecordNetwork::ScenarioCode("XX"), "");
    EXPECT_EQ(GameRecordNetwork::Top10Type(ward::Enums::Scene::NS1A), "Challenge1A");
    EXPECT_EQ(GameRecordNetwork::Top10Type(ward::Enums::Scene::Menu), "");
}

class UnsafeSettings : public wardtest::EngineTest {
protected:
    wardtest::TempDir dir;
    // Points the platform at a temporary directory before each test, so the changed settings are
    // not used together with the real data directory.
    void SetUp() override { engine.Service<engine::Platform>().UseDataDirectory(dir.path()); }
};

TEST_F(UnsafeSettings, NothingIsSentWithoutHttpsOrWithABadKey) {
    // Held by reference, so each assignment in the loop changes the settings that PostForm reads
    // from the engine.
    auto& s = engine.Service<engine::Platform>().mutableSettings();
    struct Case {
        std::string url, key, logged;
    } cases[] = {
        {"http://localhost:1/", kKey, "not https"},
        {"https://localhost:1/", "fifteen-bytes!!", "the setting fieldKey (WARDSIM_FIELD_KEY) is 15 bytes in UTF-8, not 16"},
        {"https://localhost:1/", "sixteen charsééé", "fieldKey (WARDSIM_FIELD_KEY) is 19 bytes"},  // 16 characters, 19 bytes
        {"https://localhost:1/", "", "fieldKey (WARDSIM_FIELD_KEY) is 0 bytes"},
    };
    for (const Case& c : cases) {
        s.coursewareUrl = c.url;
        s.fieldKey = c.key;
        // Without clearing, a message logged for an earlier case could satisfy the check for this
        // one.
        log.Clear();
        auto req = GameRecordNetwork::PostForm(engine, "azure_auth.aspx", "azureAuth", {{"password", "secret"}});
        // The refusal comes back as a request already finished and failed, so there is nothing to
        // wait for and callers can treat it like other failed requests.
        EXPECT_TRUE(req->IsDone() && req->failed()) << c.url;
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.logged;
        // The value of the submitted field must not appear in the log, even when the request is
        // refused.
        for (auto& line : log.Lines()) EXPECT_EQ(line.find("secret"), std::string::npos);
    }
}

}  // namespace
