/*
 * Checks the sorting keys taken from the first letters of Chinese and mixed names. A Han character
 * gives the capital initial of its pinyin, ASCII letters and digits give themselves, and the other
 * characters tried give #. The tests go from single keys, through the full character table, to
 * comparing two strings and grouping a list, each step building on the keys before it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "Platform/Foundation/Text.h"
#include "PublicUIClass/Lists/NSStringPinyin.h"

namespace {

using kvr::NSStringPinyin;

TEST(NSStringPinyin, KeysOfSingleCharacters) {
    struct Case {
        const char* text;
        char key;
    };
    for (const Case& c : {Case{"张三", 'Z'}, Case{"李", 'L'}, Case{"王", 'W'}, Case{"爱", 'A'}, Case{"欧阳", 'O'},
                          Case{"b", 'b'}, Case{"Q", 'Q'}, Case{"7号", '7'}, Case{"", '#'}, Case{" 张", '#'},
                          Case{"，", '#'}, Case{"é", '#'}, Case{"😀", '#'}, Case{"ㄅ", '#'},
                          // The code unit just past the looked-up range.
                          Case{"\xE9\xBE\xA7", '#'}}) {
        // Just the first character counts: a leading space gives # even with a Han character
        // behind it, and so does an empty string.
        EXPECT_EQ(NSStringPinyin::firstLetter(c.text), c.key) << c.text;
    }
    EXPECT_EQ(NSStringPinyin::letterPinyinAtIndex("a张", 1), 'Z');
    // Positions count UTF-16 units: the emoji takes two.
    EXPECT_EQ(NSStringPinyin::letterPinyinAtIndex("😀王", 2), 'W');
    // An index equal to the length is answered with # and not treated as an error.
    EXPECT_EQ(NSStringPinyin::letterPinyinAtIndex("王", 1), '#');
}

TEST(NSStringPinyin, EveryHanCharacterOfTheRangeHasItsInitial) {
    // The whole range through the transliterator at once, one character a line.
    std::u16string all;
    for (char16_t c = 0x4E00; c <= 0x9FA6; ++c) all += {c, u'\n'};
    std::vector<std::string> readings;
    std::string latin = pf::Text::pinyin(pf::Text::fromUTF16(all));
    // Every character was followed by a line break, so the last reading is closed too and none is
    // left over after the loop.
    for (std::size_t start = 0, end; (end = latin.find('\n', start)) != std::string::npos; start = end + 1)
        readings.push_back(latin.substr(start, end - start));
    // Readings are looked up by c - 0x4E00 below, which is right only if each character gave
    // exactly one line, 20903 in all.
    ASSERT_EQ(readings.size(), 0x9FA6 - 0x4E00 + 1u);
    // What the transliterator has no reading for, with the initial of its reading elsewhere.
    const std::map<char16_t, char> unread{{0x5159, 'S'}, {0x5161, 'B'}, {0x55E7, 'J'}, {0x685B, 'L'},
                                          {0x70EA, 'G'}, {0x74E7, 'S'}, {0x74F0, 'F'}, {0x74F1, 'M'},
                                          {0x74FC, 'L'}, {0x7505, 'L'}, {0x9FA6, 'C'}};
    for (char16_t c = 0x4E00; c <= 0x9FA6; ++c) {
        const std::string& reading = readings[c - 0x4E00];
        const auto first = reading.find_first_not_of(' ');
        char expected;
        // The casts matter because passing a negative char to isalpha or toupper is undefined.
        if (first != std::string::npos && std::isalpha(static_cast<unsigned char>(reading[first]))) {
            expected = static_cast<char>(std::toupper(static_cast<unsigned char>(reading[first])));
        } else {
            auto known = unread.find(c);
            // A character with neither a reading nor a table entry ends the test here, before the
            // iterator is used.
            ASSERT_NE(known, unread.end()) << std::hex << static_cast<int>(c) << " " << reading;
            expected = known->second;
        }
        // An assertion stops at the first wrong character instead of listing up to thousands.
        ASSERT_EQ(NSStringPinyin::letterForCodeUnit(c), expected) << std::hex << static_cast<int>(c);
    }
}

TEST(NSStringPinyin, OrdersByKeysThenLength) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    for (const Case& c : {Case{"张", "Z", 0}, Case{"王", "w", -1}, Case{"李明", "lm", -1}, Case{"张", "张三", -1},
                          Case{"张三", "张", 1}, Case{"", "", 0}, Case{"#1", "1", -1}, Case{"9", "A", -1},
                          Case{"Z", "a", -1}, Case{"李", "王", -1}, Case{"王", "李", 1}, Case{"张三", "章散", 0}}) {
        // Keys are compared one by one by character code, so W (87) sorts before w (119). When one
        // key string is a prefix of the other, the shorter comes first; different names with the
        // same keys, such as two that both give ZS, compare equal.
        EXPECT_EQ(NSStringPinyin::pinyinCompareTo(c.a, c.b), c.order) << c.a << " vs " << c.b;
    }
}

TEST(NSStringPinyin, GroupsMixedNamesByInitial) {
    auto groups = NSStringPinyin::groupedByFirstLetter(
        {"王五", "alice", "张三", "Bob", "3班", "李四", "安娜", "!", "王小明", "zoe", "Zed", "赵六"});
    // A list of pairs also checks the order of the groups, which follows the character codes: #,
    // digits, capitals, small letters. Upper and lower case stay apart, so A and a are two groups.
    std::vector<std::pair<char, std::vector<std::string>>> expected{
        {'#', {"!"}},
        {'3', {"3班"}},
        {'A', {"安娜"}},
        {'B', {"Bob"}},
        {'L', {"李四"}},
        {'W', {"王五", "王小明"}},
        // Han initials share the upper-case key; the second key decides (L < S < e).
        {'Z', {"赵六", "张三", "Zed"}},
        {'a', {"alice"}},
        {'z', {"zoe"}},
    };
    EXPECT_EQ(groups, expected);
    EXPECT_TRUE(NSStringPinyin::groupedByFirstLetter({}).empty());
}

}  // namespace
