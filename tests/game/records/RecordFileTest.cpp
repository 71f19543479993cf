/*
 * Checks how game records are stored, at two levels. The RecordFile tests work on strings in
 * memory: Stream builds the expected bytes without the encoder, so reading and writing are held to
 * the format and not just to each other. The RecordStore tests open a GameRecord on a temporary
 * directory and read GameRecord.sav back through RecordFile, so they see what was saved and not
 * only what the store holds. Dates are written with the local zone's offset, so the tests that
 * look at that text first pin TZ through Zone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "game/records/GameRecord.h"
#include "game/records/RecordFile.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using ward::GameRecord;
using ward::GameRecordInfo;
using ward::RecordDate;
using ward::RecordFile;

// Sets the device's time zone (POSIX form, so no zone database is needed) for one test.
class Zone {
public:
    // POSIX counts the offset westward, so "XST-8" is eight hours ahead of UTC and "YST5" five
    // hours behind. The old value is copied before setenv, which may invalidate the pointer getenv
    // returned.
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    // Tells a TZ that was unset from one that was set to an empty value; the destructor must
    // restore the two differently.
    bool had_ = false;
};

// Lowest byte first whatever the host's byte order: 1 becomes 01 00 00 00.
std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A stream made by hand from the format: header, root string with its 7-bit length, end.
std::string Stream(const std::string& json) {
    std::string s("\x00", 1);
    s += Le32(1) + Le32(0xFFFFFFFF) + Le32(1) + Le32(0);
    s += '\x06' + Le32(1);
    std::size_t n = json.size();
    do {
        // Seven bits a byte, lowest group first, with the high bit set while more follow: a length
        // of 300 gives AC 02. The do-while still writes one zero byte for an empty string.
        unsigned char b = n & 0x7F;
        n >>= 7;
        s.push_back(static_cast<char>(n ? b | 0x80 : b));
    } while (n);
    return s + json + '\x0b';
}

// Two records as an earlier install wrote them, in a zone eight hours east of UTC. The second
// name is long enough for a two-byte length, with escapes and non-ASCII text.
const std::string kFixtureJson =
    R"([{"studentId":"s1234567","studentName":"Mei Ling \"May\" Tan\\é\tx","date":"\/Date(1557800625123+0800)\/",)"
    R"("year":"2.2","group":"T07","gameId":"NS1A","playerNum":0,"score":120,"totalScore":140,"submitted":false},)"
    R"({"studentId":"s7654321","studentName":"Ana","date":"\/Date(1557714225000+0800)\/","year":"3.1",)"
    R"("group":"T20","gameId":"NS5B","playerNum":2,"score":150,"totalScore":150,"submitted":true}])";

TEST(RecordFile, ReadsAndRewritesAnEarlierFileByteForByte) {
    Zone zone("XST-8");
    std::string bytes = Stream(kFixtureJson);
    // Above 127 the length needs a second byte, so this keeps the fixture from shrinking until
    // that path is no longer tested.
    ASSERT_GT(kFixtureJson.size(), 127u);
    // Pins the helper's own header. The explicit 17 is needed because the literal contains zero
    // bytes, at which a plain conversion would stop.
    EXPECT_EQ(bytes.substr(0, 17), std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17));

    auto d = RecordFile::Decode(bytes);
    ASSERT_TRUE(d.records) << d.error;
    ASSERT_EQ(d.records->size(), 2u);
    const GameRecordInfo& a = (*d.records)[0];
    EXPECT_EQ(a.studentId, "s1234567");
    EXPECT_EQ(a.studentName, "Mei Ling \"May\" Tan\\é\tx");
    // The number is already the UTC instant in milliseconds; the +0800 after it must not shift the
    // result.
    EXPECT_EQ(a.date.time_since_epoch().count(), 1557800625123);
    EXPECT_EQ(a.year, "2.2");
    EXPECT_EQ(a.group, "T07");
    EXPECT_EQ(a.gameId, "NS1A");
    EXPECT_EQ(a.playerNum, 0);
    EXPECT_EQ(a.score, 120);
    EXPECT_EQ(a.totalScore, 140);
    EXPECT_FALSE(a.submitted);
    EXPECT_EQ((*d.records)[1].playerNum, 2);
    EXPECT_TRUE((*d.records)[1].submitted);

    // Equality needs the same member order, escapes and zone offset as the fixture, which is why
    // the zone is still pinned here.
    EXPECT_EQ(RecordFile::Encode(*d.records), bytes);
}

TEST(RecordFile, ADateKeepsItsInstantInAnotherZone) {
    RecordDate made;
    std::string bytes;
    {
        // Scoped so that its destructor puts TZ back before the second zone is set; only the
        // encoded bytes and the instant leave the block.
        Zone east("XST-8");
        GameRecordInfo r;
        made = r.date;
        bytes = RecordFile::Encode({r});
        EXPECT_NE(bytes.find("+0800)\\/\""), std::string::npos);
    }
    Zone west("YST5");
    auto d = RecordFile::Decode(bytes);
    ASSERT_TRUE(d.records);
    EXPECT_EQ((*d.records)[0].date, made);
    EXPECT_NE(RecordFile::Encode(*d.records).find("-0500)\\/\""), std::string::npos);
    // An instant before 1970 keeps its sign and its milliseconds. FormatDate gives plain slashes;
    // the backslashes searched for above belong to the JSON text.
    EXPECT_EQ(RecordFile::FormatDate(RecordDate(std::chrono::milliseconds(-1500))), "/Date(-1500-0500)/");
}

TEST(RecordFile, MembersInAnyOrderUnknownOnesIgnoredMissingOnesDefault) {
    auto d = RecordFile::FromJson(R"([{"score":7,"extra":[1,2],"gameId":"NS2A","studentName":null}])");
    ASSERT_TRUE(d.records) << d.error;
    const GameRecordInfo& r = (*d.records)[0];
    EXPECT_EQ(r.score, 7);
    EXPECT_EQ(r.gameId, "NS2A");
    EXPECT_EQ(r.studentName, "");
    EXPECT_EQ(r.totalScore, 0);
    EXPECT_FALSE(r.submitted);
    // A missing date defaults to the current time, so it can only be compared within a tolerance.
    EXPECT_LT(std::chrono::abs(r.date - GameRecordInfo::Now()), std::chrono::seconds(5));
}

TEST(RecordFile, WritesTextTheReaderAccepts) {
    GameRecordInfo r;
    // The length counts raw bytes. FF never occurs in UTF-8 and C3 needs a continuation byte but
    // meets a space, so each is replaced by its own U+FFFD (EF BF BD), while the control character
    // survives as an escape.
    r.studentName = std::string("bad \xff\xc3 utf8 \x01 / ok", 18);
    auto d = RecordFile::Decode(RecordFile::Encode({r}));
    ASSERT_TRUE(d.records) << d.error;
    EXPECT_EQ((*d.records)[0].studentName, "bad \xEF\xBF\xBD\xEF\xBF\xBD utf8 \x01 / ok");
    EXPECT_NE(RecordFile::ToJson({r}).find("\\u0001 / ok"), std::string::npos);
}

class RecordStore : public wardtest::EngineTest {
protected:
    wardtest::TempDir dir;
    GameRecordInfo Rec(const std::string& name, int score) {
        GameRecordInfo r;
        r.studentName = name;
        r.score = score;
        r.gameId = "NS1A";
        return r;
    }
    // Decodes the file afresh, so a change that stayed in memory does not pass. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value; a failed decode yields an
    // empty list.
    std::vector<GameRecordInfo> OnDisk() {
        auto d = RecordFile::Decode(dir.Read("GameRecord.sav"));
        EXPECT_TRUE(d.records) << d.error;
        return d.records ? *d.records : std::vector<GameRecordInfo>{};
    }
};

TEST_F(RecordStore, KeepsTheTwentyNewestNewestFirst) {
    GameRecord store(dir.path());
    EXPECT_TRUE(store.recordList().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "GameRecord.sav"));
    // Scores 0 to 20 make 21 records, one over the limit: 20 ends up in front and the oldest, 0,
    // drops out.
    for (int i = 0; i < 21; ++i) store.Add(Rec("s", i));
    auto disk = OnDisk();
    ASSERT_EQ(disk.size(), 20u);
    EXPECT_EQ(disk.front().score, 20);
    EXPECT_EQ(disk.back().score, 1);

    GameRecord again(dir.path());
    ASSERT_EQ(again.recordList().size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_TRUE(again.recordList()[i].SameContent(store.recordList()[i]));
}

TEST_F(RecordStore, DeleteRecordMatchesNamesExactly) {
    struct Case {
        std::string name;
        std::vector<int> left;
    } cases[] = {
        {"nobody", {4, 3, 2, 1}},
        {"ann", {4, 3, 2, 1}},   // letter case differs
        {"Ann", {3, 1}},         // not adjacent: both go
        {"Bo", {4, 2}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "GameRecord.sav");
        GameRecord store(dir.path());
        for (auto [n, s] : {std::pair{"Bo", 1}, {"Ann", 2}, {"Bo", 3}, {"Ann", 4}}) store.Add(Rec(n, s));
        // Removed again after the adds, so whatever OnDisk finds was written by DeleteRecord
        // itself.
        std::filesystem::remove(dir / "GameRecord.sav");
        store.DeleteRecord(c.name);
        std::vector<int> left;
        for (auto& r : OnDisk()) left.push_back(r.score);  // the file is written even when nothing matched
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST_F(RecordStore, OutOfRangeLookupsAreLoggedAndChangeNothing) {
    GameRecord store(dir.path());
    store.Add(Rec("a", 1));
    // With one record, index 1 is the first past the end; -1 below covers the other side.
    EXPECT_FALSE(store.GetRecord(1));
    EXPECT_FALSE(store.Set(-1, Rec("b", 2)));
    EXPECT_TRUE(log.Contains("no record at index 1"));
    EXPECT_EQ(OnDisk()[0].studentName, "a");
}

TEST_F(RecordStore, IdentityFindsTheRecordAfterTheListShifted) {
    GameRecord store(dir.path());
    GameRecordInfo sent = Rec("a", 1);
    store.Add(sent);
    store.Add(Rec("b", 2));
    // New records go in front, so adding "b" moved "a" from index 0 to 1. The caller's copy still
    // carries the identity the store knows.
    EXPECT_EQ(store.IndexOf(sent.identity), 1);
    store.DeleteRecord("a");
    EXPECT_EQ(store.IndexOf(sent.identity), -1);
}

TEST_F(RecordStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The same header as Stream makes, but with the number 5 where the root string would stand.
    std::string number = std::string("\x00", 1) + Le32(1) + Le32(0xFFFFFFFF) + Le32(1) + Le32(0) + "\x08\x08" +
                         Le32(5) + "\x0b";
    // The damage sits at different depths: the stream's framing, the JSON syntax, and the types or
    // values of members. "Length past the end" keeps the 22 bytes before the length and then
    // claims 268435455 bytes.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"root is a number", number},
        {"string is an object", Stream(R"({"studentId":"x"})")},
        {"array of numbers", Stream("[1,2]")},
        {"wrong member type", Stream(R"([{"score":"10"}])")},
        {"bad date", Stream(R"([{"date":"yesterday"}])")},
        {"invalid JSON", Stream("[{")},
        {"cut short", Stream(kFixtureJson).substr(0, 60)},
        {"length past the end", Stream("[]").substr(0, 22) + "\xff\xff\xff\x7f"},
        {"trailing bytes", Stream("[]") + "x"},
        {"not a stream", "hello"},
        {"empty file", ""},
    };
    // Each damaged file is kept under its own name, with the time it was found; the newest five.
    auto copies = [&] {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("GameRecord.sav.damaged-", 0) == 0) names.push_back(e.path().filename().string());
        // Directory order is unspecified. Sorting puts the newest last only if the names sort by
        // time, even for copies made moments apart, and the checks below rely on that.
        std::sort(names.begin(), names.end());
        return names;
    };
    dir.Write("GameRecord.sav.damaged", "older");  // an earlier install's copy is left alone
    std::vector<std::string> found;
    for (const Case& c : cases) {
        dir.Write("GameRecord.sav", c.bytes);
        log.Clear();
        GameRecord store(dir.path());
        EXPECT_TRUE(store.recordList().empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "GameRecord.sav")) << c.what;
        auto names = copies();
        ASSERT_FALSE(names.empty()) << c.what;
        EXPECT_EQ(dir.Read(names.back()), c.bytes) << c.what;
        EXPECT_TRUE(log.Contains(names.back(), engine::LogLevel::Warn)) << c.what;
        found.push_back(c.bytes);
    }
    auto names = copies();
    ASSERT_EQ(names.size(), 5u);
    // Eleven cases leave the last five, found[6] to found[10], from "cut short" to "empty file",
    // oldest first.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(dir.Read(names[i]), found[found.size() - 5 + i]) << names[i];
    EXPECT_EQ(dir.Read("GameRecord.sav.damaged"), "older");
}

TEST_F(RecordStore, AnEmptyOrNullListIsNoDamage) {
    for (const char* json : {"", "null", "[]"}) {
        dir.Write("GameRecord.sav", Stream(json));
        GameRecord store(dir.path());
        EXPECT_TRUE(store.recordList().empty()) << json;
        // The file staying in place is what tells an empty list from damage, since the store
        // starts empty in both cases.
        EXPECT_TRUE(std::filesystem::exists(dir / "GameRecord.sav")) << json;
    }
}

}  // namespace
