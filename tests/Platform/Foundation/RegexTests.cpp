/*
 * Exercises the regex wrapper from compiling a pattern through matching to replacing, including
 * how bad patterns and templates fail.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Regex.h"

using pf::Range;
using pf::Regex;

TEST(Regex, BadPatternGivesNoRegex) {
    std::string error;
    EXPECT_EQ(Regex::create("[", Regex::None, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Regex, MatchesCarryUTF16RangesAndGroups) {
    auto re = Regex::create("(\\d+)(x)?");
    ASSERT_TRUE(re);
    EXPECT_EQ(re->numberOfCaptureGroups(), 2u);
    // Ranges count UTF-16 units, not UTF-8 bytes. The leading character is one unit though three
    // bytes, so "12x" is {1, 3}; the emoji fills units 4 and 5, which puts "3" at 6.
    auto all = re->matches("中12x\xF0\x9F\x98\x80" "3");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].range, (Range{1, 3}));
    EXPECT_EQ(all[0].groupTexts[1], std::optional<std::string>("12"));
    EXPECT_EQ(all[0].groupTexts[2], std::optional<std::string>("x"));
    EXPECT_EQ(all[1].range, (Range{6, 1}));  // after the emoji's two units
    EXPECT_FALSE(all[1].groups[2].found());
    EXPECT_EQ(all[1].groupTexts[2], std::nullopt);
    EXPECT_EQ(re->firstMatch("abc"), std::nullopt);
}

TEST(Regex, WholeMatchOptionsAndReplace) {
    auto re = Regex::create("[a-z]+");
    EXPECT_TRUE(re->matchesEntirely("abc"));
    EXPECT_FALSE(re->matchesEntirely("abc1"));
    EXPECT_TRUE(Regex::create("ABC", Regex::CaseInsensitive)->matchesEntirely("abc"));
    EXPECT_EQ(Regex::create("(\\w)(\\d)")->replaceAll("a1 b2", "$2$1"), "1a 2b");
    EXPECT_EQ(Regex::create("a")->replaceAll("aa", "\\$"), "$$");
    // A malformed template leaves the text as it was.
    EXPECT_EQ(Regex::create("a")->replaceAll("aa", "$9"), "aa");
}

TEST(Regex, EscapingMakesLiteralPatternsAndTemplates) {
    // The \E would end a \Q...\E quotation early, so simply wrapping the word in one would not
    // match it. The dot has to stay literal too, which is why "axb" survives the replacement
    // below.
    std::string word = "a.b\\E(";
    auto re = Regex::create(Regex::escapedPattern(word));
    ASSERT_TRUE(re);
    EXPECT_EQ(re->replaceAll("xa.b\\E(y axb", Regex::escapedTemplate("$1\\")), "x$1\\y axb");
}
