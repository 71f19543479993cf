/*
 * Checks the rankings that TopTen builds from added records: who is listed and in what order, when
 * the reply is replaced, and whether the reply by index keeps up with the one by name. R makes a
 * record, and Order flattens the Challenge1A ranking to "student:score" strings, so one comparison
 * covers members, order and scores. The instances share no state except, possibly, copies kept per
 * thread, which the last test is about.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "servers/courseware/TopTen.h"

namespace {

using courseware::StoredRecord;
using courseware::TopTen;

StoredRecord R(std::int64_t id, std::string student, int score, std::string type = "Challenge1A") {
    StoredRecord r;
    r.id = id;
    r.type = std::move(type);
    r.studentId = student;
    r.studentName = "n" + student;
    r.score = score;
    return r;
}

std::vector<std::string> Order(const TopTen& t) {
    std::vector<std::string> out;
    for (auto& r : t.Ranking("Challenge1A")) out.push_back(r.studentId + ":" + std::to_string(r.score));
    return out;
}

TEST(TopTen, EachStudentsBestOnceTiesToTheEarlier) {
    TopTen t("tHwOqLmPzYdK7cXb");
    t.Add({R(1, "a", 50), R(2, "b", 70), R(3, "a", 70), R(4, "c", 70), R(5, "b", 60), R(6, "d", 1, "Challenge2A")});
    // b reached 70 with id 2, a with id 3 and c with id 4, so the lower id wins the tie; d belongs
    // to another type.
    EXPECT_EQ(Order(t), (std::vector<std::string>{"b:70", "a:70", "c:70"}));
    // Feeding records again (the shared-database poller overlaps) changes nothing.
    t.Add({R(1, "a", 50), R(3, "a", 70), R(2, "b", 70)});
    EXPECT_EQ(Order(t), (std::vector<std::string>{"b:70", "a:70", "c:70"}));
    EXPECT_EQ(t.MaxId(), 6);
}

TEST(TopTen, TheReplyHoldsTenAndChangesOnlyWhenTheTenDo) {
    TopTen t("tHwOqLmPzYdK7cXb");
    EXPECT_EQ(*t.Reply("Challenge1A"), "\xEF\xBB\xBF<user />");
    EXPECT_EQ(*t.Reply("nonsense"), "\xEF\xBB\xBF<user />");
    std::vector<StoredRecord> many;
    // Scores run from 100 to 111, so the ten places end at 102 and a later score of 1 cannot
    // enter.
    for (int i = 0; i < 12; ++i) many.push_back(R(i + 1, "s" + std::to_string(i), 100 + i));
    t.Add(many);
    auto reply = t.Reply("Challenge1A");
    std::size_t entries = 0;
    for (std::size_t at = reply->find("<record "); at != std::string::npos; at = reply->find("<record ", at + 1)) ++entries;
    EXPECT_EQ(entries, 10u);
    t.Add({R(20, "low", 1)});
    EXPECT_EQ(t.Reply("Challenge1A"), reply);  // below the tenth place: the same reply object
    t.Add({R(21, "high", 500)});
    EXPECT_NE(t.Reply("Challenge1A"), reply);
}

TEST(TopTen, EachThreadsCopyFollowsTheReply) {
    auto a = std::make_unique<TopTen>("tHwOqLmPzYdK7cXb");
    // Asking by index while the ranking is empty gives this thread a copy that the next Add makes
    // stale.
    EXPECT_EQ(*a->Reply(std::size_t{0}), *a->Reply("Challenge1A"));
    a->Add({R(1, "a", 50)});
    EXPECT_EQ(*a->Reply(std::size_t{0}), *a->Reply("Challenge1A"));  // this thread's copy was refreshed
    std::string fromAnother;
    std::thread([&] { fromAnother = *a->Reply(std::size_t{0}); }).join();
    EXPECT_EQ(fromAnother, *a->Reply("Challenge1A"));
    EXPECT_EQ(*a->Reply(std::size_t{99}), "\xEF\xBB\xBF<user />");
    // A later instance at the same count of changes (perhaps at the same address) never
    // serves the copies of an earlier one.
    a.reset();
    TopTen b("tHwOqLmPzYdK7cXb");
    b.Add({R(1, "b", 60)});
    EXPECT_EQ(*b.Reply(std::size_t{0}), *b.Reply("Challenge1A"));
}

}  // namespace
