/*
 * Checks how a name is turned into sort keys, one per character, and how those keys order and
 * group lists. Han characters give the upper-case initial of their reading, ASCII letters and
 * digits give themselves, and the other inputs tried give '#'. Comparison and grouping are then
 * tested on top of these keys.
 */
#include <gtest/gtest.h>

#include "PublicUIClass/UIKitCategory/pinyin/NSStringPinyin.h"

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
        EXPECT_EQ(NSStringPinyin::firstLetter(c.text), c.key) << c.text;
    }
    EXPECT_EQ(NSStringPinyin::letterPinyinAtIndex("a张", 1), 'Z');
    // Positions count UTF-16 units: the emoji takes two.
    EXPECT_EQ(NSStringPinyin::letterPinyinAtIndex("😀王", 2), 'W');
    // An index equal to the length yields '#', the same key as an unknown character.
    EXPECT_EQ(NSStringPinyin::letterPinyinAtIndex("王", 1), '#');
}

TEST(NSStringPinyin, OrdersByKeysThenLength) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Keys compare by character code: '#' before digits, digits before upper case, upper case
    // before lower case. So 王 (W) sorts before "w". A result of 0 means equal keys and length, not
    // equal text: 张三 and 章散 both give Z, S.
    for (const Case& c : {Case{"张", "Z", 0}, Case{"王", "w", -1}, Case{"李明", "lm", -1}, Case{"张", "张三", -1},
                          Case{"张三", "张", 1}, Case{"", "", 0}, Case{"#1", "1", -1}, Case{"9", "A", -1},
                          Case{"Z", "a", -1}, Case{"李", "王", -1}, Case{"王", "李", 1}, Case{"张三", "章散", 0}}) {
        EXPECT_EQ(NSStringPinyin::pinyinCompareTo(c.a, c.b), c.order) << c.a << " vs " << c.b;
    }
}

TEST(NSStringPinyin, GroupsMixedNamesByInitial) {
    auto groups = NSStringPinyin::groupedByFirstLetter(
        {"王五", "alice", "张三", "Bob", "3班", "李四", "安娜", "!", "王小明", "zoe", "Zed", "赵六"});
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
    // Groups come in ascending key order, and "Zed" and "zoe" stay apart because case is part of
    // the key.
    EXPECT_EQ(groups, expected);
    EXPECT_TRUE(NSStringPinyin::groupedByFirstLetter({}).empty());
}

}  // namespace
