#include <gtest/gtest.h>

#include "Platform/Foundation/Text.h"

using pf::Range;
using pf::Text;

namespace {
const std::string kGrin = "\xF0\x9F\x98\x80";                          // U+1F600, two UTF-16 units
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9";  // man ZWJ woman: 5 units, one cluster
}  // namespace

TEST(Text, LengthsCountUTF16Units) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"中文", 2}, {kGrin, 2}, {"a" + kGrin + "b", 4}, {kFamily, 5}};
    for (const auto& c : cases) EXPECT_EQ(Text::length(c.text), c.units) << c.text;
    // A stray byte is one replacement character, not lost and not fatal.
    EXPECT_EQ(Text::length("a\xFF" "b"), 3u);
    EXPECT_FALSE(Text::isValidUTF8("a\xFF"));
    EXPECT_TRUE(Text::isValidUTF8("中\xEF\xBF\xBD"));
}

// Long ASCII runs are checked a word at a time: what follows or breaks a run is still judged.
TEST(Text, ValidityAroundLongASCIIRuns) {
    const std::string run7(7, 'a'), run8(8, 'a'), run15(15, 'a'), run40(40, 'a');
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {run8 + run8, true},
        {run7 + "\xFF", false},
        {run8 + "\xFF", false},
        {run15 + "\xFF" + run8, false},
        {run7 + "中" + run8, true},      // a character across a word's end
        {run8 + "\xE4\xB8", false},     // cut short at the end
        {run7 + "\xE4\xB8" + run8, false},
        {run8 + kGrin + run15, true},
        {run8 + "\xED\xA0\x80", false},  // a surrogate's code point
        {run40 + run40, true},
        {run15 + "\xFF" + run40, false},  // inside a block of four words
        {run40 + "\xFF", false},
        {run15 + "中" + run40 + kGrin, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::isValidUTF8(c.text), c.valid) << c.text.size();
}

TEST(Text, OffsetsBetweenEncodings) {
    std::string s = "a中" + kGrin + "z";  // units: a=0 中=1 grin=2,3 z=4; bytes: 0,1,4,8
    EXPECT_EQ(Text::utf8OffsetForUTF16Index(s, 1), 1u);
    EXPECT_EQ(Text::utf8OffsetForUTF16Index(s, 2), 4u);
    EXPECT_EQ(Text::utf8OffsetForUTF16Index(s, 3), 4u);  // inside the pair: its start
    EXPECT_EQ(Text::utf8OffsetForUTF16Index(s, 4), 8u);
    EXPECT_EQ(Text::utf8OffsetForUTF16Index(s, 99), s.size());
    EXPECT_EQ(Text::utf16IndexForUTF8Offset(s, 4), 2u);
    EXPECT_EQ(Text::utf16IndexForUTF8Offset(s, 8), 4u);
    EXPECT_EQ(Text::utf16IndexForUTF8Offset(s, 2), 1u);  // inside 中
    EXPECT_EQ(Text::characterAtIndex(s, 2), 0xD83D);
    EXPECT_EQ(Text::characterAtIndex(s, 3), 0xDE00);
    EXPECT_EQ(Text::fromUTF16(Text::toUTF16(s)), s);
}

TEST(Text, SubstringNeverSplitsASurrogatePair) {
    std::string s = "ab" + kGrin + "cd";
    EXPECT_EQ(Text::substring(s, 0, 3), "ab");          // cut after the high half
    EXPECT_EQ(Text::substring(s, 3, 3), "cd");          // start on the low half
    EXPECT_EQ(Text::substring(s, 1, 4), "b" + kGrin + "c");
    EXPECT_EQ(Text::substring(s, 4, 100), "cd");
    EXPECT_EQ(Text::substring(s, 10, 1), "");
    EXPECT_EQ(Text::substringFromIndex("中文字", 1), "文字");
    // A lone surrogate handed in as UTF-16 comes out as U+FFFD, never as bad UTF-8.
    EXPECT_EQ(Text::fromUTF16(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
}

TEST(Text, ComposedCharacterSequences) {
    std::string s = "e\xCC\x81" + kFamily + "x";  // e + combining acute, family, x
    auto ranges = Text::composedCharacterRanges(s);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0], (Range{0, 2}));
    EXPECT_EQ(ranges[1], (Range{2, 5}));
    EXPECT_EQ(ranges[2], (Range{7, 1}));
    EXPECT_EQ(Text::rangeOfComposedCharacterSequenceAtIndex(s, 4), (Range{2, 5}));
    EXPECT_FALSE(Text::rangeOfComposedCharacterSequenceAtIndex(s, 8).found());
    EXPECT_EQ(Text::rangeOfComposedCharacterSequencesForRange(s, Range{1, 2}), (Range{0, 7}));
    EXPECT_EQ(Text::prefixOfComposedCharacters(s, 6), "e\xCC\x81");
    EXPECT_EQ(Text::prefixOfComposedCharacters(s, 7), "e\xCC\x81" + kFamily);
}

TEST(Text, SearchAndReplaceAreLiteral) {
    std::string s = "a.b中a.b";
    EXPECT_EQ(Text::find(s, "a.b"), (Range{0, 3}));
    EXPECT_EQ(Text::find(s, "a.b", 1), (Range{4, 3}));
    EXPECT_EQ(Text::findLast(s, "a.b"), (Range{4, 3}));
    EXPECT_FALSE(Text::find(s, "").found());
    EXPECT_FALSE(Text::contains("", "a"));
    EXPECT_EQ(Text::replaceAll(s, ".", "*"), "a*b中a*b");
    EXPECT_EQ(Text::split("a&&b", "&"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(Text, CaseTrimAndWhiteSpace) {
    EXPECT_EQ(Text::lowercase("ÀBC中"), "àbc中");
    EXPECT_EQ(Text::uppercase("straße"), "STRASSE");
    EXPECT_EQ(Text::capitalized("hello world"), "Hello World");
    // No-break space, ideographic space and line ends all count as white space.
    EXPECT_EQ(Text::trimWhitespaceAndNewlines("\xC2\xA0\t a b\r\n\xE3\x80\x80"), "a b");
    EXPECT_EQ(Text::trimWhitespace(" a\n "), "a\n");
    EXPECT_EQ(Text::trimWhitespaceAndNewlines(" \n "), "");
    EXPECT_TRUE(Text::isBlank(" \t\n"));
    EXPECT_TRUE(Text::isBlank(""));
    EXPECT_FALSE(Text::isBlank(" x "));
}

TEST(Text, TransliterationToPinyin) {
    EXPECT_EQ(Text::pinyin("中文"), "zhong wen");
    EXPECT_EQ(Text::pinyin("中", true), "zhōng");
    EXPECT_EQ(Text::transliterate("abc", "No-Such-Transform"), "abc");
}

TEST(Text, PercentEscapes) {
    EXPECT_EQ(Text::percentEncode("a b&=中~"), "a%20b%26%3D%E4%B8%AD~");
    EXPECT_EQ(Text::percentDecode("a%20b%E4%B8%AD"), std::optional<std::string>("a b中"));
    EXPECT_EQ(Text::percentDecode("100%"), std::nullopt);
    EXPECT_EQ(Text::percentDecode("%zz"), std::nullopt);
    EXPECT_EQ(Text::percentDecode("%FF"), std::nullopt);  // not UTF-8
}
