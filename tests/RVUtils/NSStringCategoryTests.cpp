/*
 * Pins down the text helpers of NSStringCategory with fixed inputs and exact results, so that a
 * change in an edge case shows up as a failing row. The plain tests call static functions and hand
 * nothing on to each other. The SensitiveWords tests depend on two process-wide things: the
 * resources.dir setting and the word list the class keeps once it has loaded one. Their fixture
 * therefore drops the list around each test, and a test with its own lists calls use() before the
 * first lookup.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

using kvr::NSStringCategory;

namespace {
// Four bytes in UTF-8 but a surrogate pair in UTF-16, so tests that count UTF-16 units can notice
// a pair being cut in half.
const std::string kGrin = "\xF0\x9F\x98\x80";  // outside the BMP
}

TEST(NSStringCategory, EmptinessAndTrimming) {
    // The bytes E3 80 80 are the ideographic space U+3000, so blankness is not limited to ASCII.
    // The words "null" and "(null)" are ordinary text.
    struct Case {
        // Nullopt is a missing text, kept apart from "" so that both forms of emptiness are
        // covered.
        std::optional<std::string> text;
        bool empty;
    } cases[] = {{std::nullopt, true}, {"", true},        {" ", true},       {"\t", true},
                 {"\n\n", true},       {"\xE3\x80\x80", true}, {"a", false}, {" a ", false},
                 {"(null)", false},    {"null", false},   {"0", false}};
    for (const auto& c : cases) EXPECT_EQ(NSStringCategory::isNullOrEmpty(c.text), c.empty) << c.text.value_or("<nil>");
    // The cast gives nullptr the type of a C string, so this covers a null pointer rather than an
    // empty optional.
    EXPECT_TRUE(NSStringCategory::isNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_EQ(NSStringCategory::trimWithSpace(" \t\n"), "");
    EXPECT_TRUE(NSStringCategory::isEmpty(" \n"));
    // Only \n is taken out; the spaces and the \r stay where they were.
    EXPECT_EQ(NSStringCategory::removeSpaceAndNewLine(" a\n b\r\n"), " a b\r");
    EXPECT_EQ(NSStringCategory::removeSpaceAndNewLine("  "), "  ");
}

TEST(NSStringCategory, HtmlTagsAreStrippedEverywhere) {
    // A tag vanishes without leaving a gap, so a, b and c join up. The true flag also trims the
    // outer blanks.
    EXPECT_EQ(NSStringCategory::stringByConvertingHTMLToPlainAndTrimWhiteSpace(" <p>a<br/>b</p><p>c</p> ", true),
              "abc");
    // Entities are not decoded, and with false the trailing blank stays.
    EXPECT_EQ(NSStringCategory::stringByConvertingHTMLToPlainAndTrimWhiteSpace("<b>x&nbsp;</b> ", false), "x&nbsp; ");
    // A lone "<" that opens no tag must survive, and the trimming leaves inner blanks alone.
    EXPECT_EQ(NSStringCategory::stringByConvertingHTMLToPlainAndTrimWhiteSpace("a < b", true), "a < b");
}

TEST(NSStringCategory, EmojiTest) {
    EXPECT_TRUE(NSStringCategory::stringContainsEmoji("hi" + kGrin));
    // The control character U+0001 is reported as emoji too, whereas tab, CR and LF below are not.
    EXPECT_TRUE(NSStringCategory::stringContainsEmoji("a\x01"));
    EXPECT_FALSE(NSStringCategory::stringContainsEmoji("中文"));
    EXPECT_FALSE(NSStringCategory::stringContainsEmoji("a\tb\r\n"));
    EXPECT_FALSE(NSStringCategory::stringContainsEmoji("\xE2\x98\x85"));  // U+2605
    // The per-character check has the opposite sense: true means the unit is acceptable. 0 passes
    // and 0xFFFE does not.
    EXPECT_FALSE(NSStringCategory::isNotEmojiCharacter(0xFFFE));
    EXPECT_TRUE(NSStringCategory::isNotEmojiCharacter(0));
}

// "[" is a pattern that cannot compile, and each helper has its own fallback for it: replacing
// gives the input back, the single-match forms give "", and the group list gives nullopt. Callers
// can tell "bad pattern" from "no match" only with the group list.
TEST(NSStringCategory, RegularExpressionFallbacks) {
    EXPECT_EQ(NSStringCategory::replaceStringWithRegularNewStr("a[b", "[", "x"), "a[b");
    EXPECT_EQ(NSStringCategory::replaceStringWithRegularNewStr("", "[", "x"), "");
    // $1 in the new text is expanded to group 1 of each match, so 1 becomes <1> and 22 becomes
    // <22>.
    EXPECT_EQ(NSStringCategory::replaceStringWithRegularNewStr("a1b22", "(\\d+)", "<$1>"), "a<1>b<22>");
    EXPECT_EQ(NSStringCategory::replaceStringWithRegular("a1b22", "\\d"), "ab");
    EXPECT_EQ(NSStringCategory::subStringWithRegular("a1b22", "\\d+"), "1");
    EXPECT_EQ(NSStringCategory::subStringWithRegular("a1b22", "["), "");
    // The matches are 1 and 22; the true flag picks the last one.
    EXPECT_EQ(NSStringCategory::subStringWithRegularIsLastMatch("a1b22", "\\d+", true), "22");
    EXPECT_EQ(NSStringCategory::subStringWithRegularIsLastMatch("abc", "\\d+", true), "");

    using List = std::vector<std::string>;
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndex("k=1;k=2", "k=(\\d)", 1), List({"1", "2"}));
    // The pattern has one group, so index 2 is out of range; that gives an empty list, not
    // nullopt.
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndex("k=1;k=2", "k=(\\d)", 2), List{});
    // There are two matches, "a1" and "b". The optional second group takes no part in the second
    // match, which therefore adds no entry instead of an empty one.
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndex("a1 b", "(\\w)(\\d)?", 2), List{"1"});
    // With an empty text the bad pattern goes unreported: the result is an empty list, unlike the
    // nullopt on the next line.
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndex("", "[", 0), List{});
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndex("abc", "[", 0), std::nullopt);
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndexIsFirstMatch("abc", "[", 0, true), "");
    EXPECT_EQ(NSStringCategory::subStringWithRegularGroupIndexIsFirstMatch("k=1;k=2", "k=(\\d)", 1, false), "2");
}

TEST(NSStringCategory, PlainSearchAndDateShapedTexts) {
    // An empty needle is never found, not even in an empty text, which differs from
    // std::string::find.
    EXPECT_FALSE(NSStringCategory::contains("abc", ""));
    EXPECT_FALSE(NSStringCategory::contains("", ""));
    EXPECT_TRUE(NSStringCategory::contains("abc", "bc"));
    // The cut is at the first separator; the flag only decides whether the separator itself is
    // kept.
    EXPECT_EQ(NSStringCategory::substringWithStrIsIncludeStr("a-b-c", "-", false), "a");
    EXPECT_EQ(NSStringCategory::substringWithStrIsIncludeStr("a-b-c", "-", true), "a-");
    // Without a separator there is no result at all, rather than the whole text.
    EXPECT_EQ(NSStringCategory::substringWithStrIsIncludeStr("abc", "-", true), std::nullopt);
    EXPECT_EQ(NSStringCategory::substringWithStrIsIncludeStr("abc", std::nullopt, true), std::nullopt);

    EXPECT_EQ(NSStringCategory::toShortDateStr("2016-05-03T08:00:00"), "2016-05-03");
    EXPECT_EQ(NSStringCategory::toShortDateStr("2016-05-03 08:00"), "2016-05-03");
    // Nine characters are too few for a full date, and the text comes back as it was.
    EXPECT_EQ(NSStringCategory::toShortDateStr("2016-05-0"), "2016-05-0");
    // The text names no zone, so the result depends on the one in force. 16:09:10 in Shanghai is
    // 08:09:10 UTC, which gives the seconds expected below.
    pf::TimeZoneScope zone("Asia/Shanghai");
    auto d = NSStringCategory::toDateWithTdate("2016-05-03T16:09:10");
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->timeIntervalSince1970, 1462262950.0);
    // The time part is required; a bare date gives no value.
    EXPECT_FALSE(NSStringCategory::toDateWithTdate("2016-05-03"));
}

// ASCII units weigh 1 and the Chinese characters 2; the sum is halved and rounded up. "abc" weighs
// 3 and so has length 2, while a single Chinese character already has length 1.
TEST(NSStringCategory, WeightedLengthAndCuts) {
    EXPECT_EQ(NSStringCategory::getTextLength(""), 0);
    EXPECT_EQ(NSStringCategory::getTextLength("ab"), 1);
    EXPECT_EQ(NSStringCategory::getTextLength("abc"), 2);
    EXPECT_EQ(NSStringCategory::getTextLength("中"), 1);
    EXPECT_EQ(NSStringCategory::getTextLength("中文"), 2);
    EXPECT_EQ(NSStringCategory::getTextLength(kGrin), 2);  // two units of weight 2

    // A limit of n allows a weight of 2n, and the character that reaches or passes it is still
    // kept. For "a中文" with limit 2 the weight is 1 + 2 = 3 before the last character, below 4, so
    // that one is added and the total becomes 5. By the same rule limit 0 still yields one
    // character, while a negative limit means no cut.
    struct Case {
        std::string text;
        std::int64_t limit;
        std::string expected;
    } cases[] = {
        {"abcdef", 2, "abcd"},
        {"中文字", 2, "中文"},
        {"a中文", 2, "a中文"},
        {"abc", 0, "a"},
        {"abc", -1, "abc"},
        {"", 3, ""},
        {"ab", 5, "ab"},
        // The emoji weighs 4 and is kept or dropped whole, never halved.
        {"a" + kGrin + "b", 1, "a" + kGrin},
        {kGrin + kGrin, 1, kGrin},
        // A letter with its combining accent stays together.
        {"e\xCC\x81" "f", 1, "e\xCC\x81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringCategory::subStringWithTextMaxLength(c.text, c.limit), c.expected) << c.text << " " << c.limit;
}

TEST(NSStringCategory, NumberTexts) {
    EXPECT_EQ(NSStringCategory::toStringWith(-5), "-5");
    EXPECT_EQ(NSStringCategory::ExtractionNumberByString("a1b2-3\xD9\xA4"), "123");  // Arabic-Indic 4 dropped

    // In each row an integer is also a float, never the other way round. Outer blanks and a sign
    // are accepted, but the rest must be a complete number: "12a", "-" and "1e" fail both checks.
    struct Case {
        const char* text;
        bool isInt;
        bool isFloat;
    } cases[] = {{"12", true, true},   {" -3 ", true, true},  {"1.5", false, true}, {"12a", false, false},
                 {"", false, false},   {"+7", true, true},    {"2e3", false, true}, {".5", false, true},
                 {"-", false, false},  {"1e", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(NSStringCategory::isIntString(c.text), c.isInt) << c.text;
        EXPECT_EQ(NSStringCategory::isFloatString(c.text), c.isFloat) << c.text;
    }

    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(NSStringCategory::unsignedLongLongValue("  42abc"), 42u);
    EXPECT_EQ(NSStringCategory::unsignedLongLongValue("x"), 0u);
    // The negative value wraps to the top of the unsigned range instead of becoming 0.
    EXPECT_EQ(NSStringCategory::unsignedLongLongValue("-1"), UINT64_MAX);
    // Too large a number stops at the signed maximum, so results above INT64_MAX do not come from
    // large positive texts.
    EXPECT_EQ(NSStringCategory::unsignedLongLongValue("99999999999999999999"), static_cast<std::uint64_t>(INT64_MAX));

    EXPECT_EQ(NSStringCategory::formatStringSeparatedByNumber("12345678", 4), "1234 5678");
    // Groups are counted from the left, so the short one comes last, and no blank follows the
    // final group.
    EXPECT_EQ(NSStringCategory::formatStringSeparatedByNumber("1234567", 3), "123 456 7");
    EXPECT_EQ(NSStringCategory::formatStringSeparatedByNumber("123", 4), "123");
    // A group size of 0 turns grouping off.
    EXPECT_EQ(NSStringCategory::formatStringSeparatedByNumber("123", 0), "123");
    // A blank never lands between the halves of a pair.
    EXPECT_EQ(NSStringCategory::formatStringSeparatedByNumber("a" + kGrin + "b", 2), "a" + kGrin + " b");
    // Only the length of 11 gets the 3-4-4 form; the twelve digits below come back untouched.
    EXPECT_EQ(NSStringCategory::formatStringAsPhoneNumber("13812345678"), "138 1234 5678");
    EXPECT_EQ(NSStringCategory::formatStringAsPhoneNumber("138123456789"), "138123456789");
}

// Gives each test its own word lists on disk and a class that has not loaded any yet.
class SensitiveWords : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name is shared by the tests, so lists of an earlier one must be gone; the
        // test of missing lists depends on that.
        dir_ = pf::testing::freshDirectory("sensitive-words");
        NSStringCategory::resetSensitiveWords();
    }
    // Both steps are needed: restoring the setting alone would leave the words of this test loaded
    // for whatever runs next.
    void TearDown() override {
        pf::Config::shared().setString("resources.dir", "");
        NSStringCategory::resetSensitiveWords();
    }
    // Words go into the XML as they are, so the caller must escape them: "a&amp;b" is read back as
    // "a&b". The stream closes on return, which means the file is complete before any lookup.
    void writeList(const std::string& relative, const std::vector<std::string>& words) {
        std::string path = dir_ + "/words/" + relative;
        std::string folder = path.substr(0, path.rfind('/'));
        std::filesystem::create_directories(folder);
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
        for (const auto& w : words) out << "\t<string>" << w << "</string>\n";
        out << "</array>\n</plist>\n";
    }
    // The lookups search below words/ in this directory, which is where writeList puts its files.
    void use() { pf::Config::shared().setString("resources.dir", dir_); }
    std::string dir_;
};

// The lists are alternatives, not merged: once the app's own list exists, "common" is no longer
// among the words.
TEST_F(SensitiveWords, AppListFirstThenCommonList) {
    writeList("ResourcesForCommon.bundle/Sensitive.plist", {"common"});
    use();
    EXPECT_EQ(NSStringCategory::preLoadSensitiveWords(), std::vector<std::string>{"common"});
    // A loaded list is kept, so without this the new file would not be looked at.
    NSStringCategory::resetSensitiveWords();
    writeList("ResourcesFor" + pf::Device::bundleName() + ".bundle/plist/Sensitive.plist", {"app", "a&amp;b"});
    EXPECT_EQ(NSStringCategory::preLoadSensitiveWords(), (std::vector<std::string>{"app", "a&b"}));
}

TEST_F(SensitiveWords, MissingListsAreRetriedUntilFound) {
    use();
    EXPECT_TRUE(NSStringCategory::preLoadSensitiveWords().empty());
    EXPECT_FALSE(NSStringCategory::isHaveSensitiveWordWithContentOutWord("anything"));
    EXPECT_EQ(NSStringCategory::replaceSensitiveWordWithContentAndReplaceWord("anything"), "anything");
    // There is no reset before the next lookup on purpose: a failed load must not be remembered as
    // an empty list.
    writeList("ResourcesForCommon.bundle/Sensitive.plist", {"any"});
    EXPECT_TRUE(NSStringCategory::isHaveSensitiveWordWithContentOutWord("anything"));
}

TEST_F(SensitiveWords, DetectAndReplaceLiterally) {
    // These words are special in regular expressions or replacement templates, so any treatment of
    // them as a pattern would show.
    writeList("ResourcesForCommon.bundle/Sensitive.plist", {"坏词", "a.c", "(", "$1"});
    use();
    std::string word;
    EXPECT_TRUE(NSStringCategory::isHaveSensitiveWordWithContentOutWord("x a.c 坏词", &word));
    EXPECT_EQ(word, "坏词");  // list order, not text order
    EXPECT_FALSE(NSStringCategory::isHaveSensitiveWordWithContentOutWord("abc"));  // "." is not a wildcard
    EXPECT_FALSE(NSStringCategory::isHaveSensitiveWordWithContentOutWord(""));
    // Each hit becomes a single star whatever its length. The ")" stays because only "(" is
    // listed.
    EXPECT_EQ(NSStringCategory::replaceSensitiveWordWithContentAndReplaceWord("坏词abc a.c (x) $1"),
              "*abc * *x) *");
    // The replacement is inserted literally too; "$0" must not bring back the matched word.
    EXPECT_EQ(NSStringCategory::replaceSensitiveWordWithContentAndReplaceWord("坏词", std::string("$0\\")), "$0\\");
    EXPECT_EQ(NSStringCategory::replaceSensitiveWordWithContentAndReplaceWord("clean"), "clean");
}

// Without use() the words come from the program's own resources. SetUp has just dropped the list,
// so the four threads compete for the first load and each must still get a filled list.
TEST_F(SensitiveWords, ShippedListsLoadAndOneLoadServesAllThreads) {
    std::vector<std::thread> threads;
    // Atomic because the threads add to it concurrently.
    std::atomic<int> nonEmpty{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { nonEmpty += NSStringCategory::preLoadSensitiveWords().empty() ? 0 : 1; });
    for (auto& t : threads) t.join();
    EXPECT_EQ(nonEmpty.load(), 4);
    EXPECT_TRUE(NSStringCategory::isHaveSensitiveWordWithContentOutWord("可以加微信吗"));
}
