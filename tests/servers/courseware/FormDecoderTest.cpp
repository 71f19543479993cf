/*
 * Checks that form text decodes into ordered, unescaped name and value pairs, and that malformed,
 * repeated or too many fields give an error.
 */
#include <gtest/gtest.h>

#include "servers/courseware/FormDecoder.h"

namespace {

using courseware::FormDecoder;

TEST(FormDecoder, ReadsFieldsInOrder) {
    auto f = FormDecoder::Decode("action=saveChallenge1A&StudentID=ab%2B%2F%3D&n=a+b&e=");
    ASSERT_TRUE(f.error.empty()) << f.error;
    ASSERT_EQ(f.fields.size(), 4u);
    EXPECT_EQ(f.fields[1].second, "ab+/=");
    EXPECT_EQ(*f.Find("n"), "a b");
    EXPECT_EQ(*f.Find("e"), "");
    EXPECT_EQ(f.Find("x"), nullptr);
}

TEST(FormDecoder, RefusesWhatItCannotReadExactly) {
    for (const char* bad : {"a", "=v", "a=1&", "a=%2", "a=%zz", "a=1&a=2", "a=1&&b=2"}) {
        auto f = FormDecoder::Decode(bad);
        EXPECT_FALSE(f.error.empty()) << bad;
        EXPECT_TRUE(f.fields.empty()) << bad;
    }
    // Three fields against a limit of two: too many is an error, not a cut-off list.
    EXPECT_FALSE(FormDecoder::Decode("a=1&b=2&c=3", 2).error.empty());
}

}  // namespace
