/*
 * Checks attributed strings through their visible results: the text after an edit, and the
 * attribute runs that an enumeration reports. Positions and lengths count UTF-16 units, so an
 * emoji takes two and a Chinese character one. Most tests build a string, change it, then turn its
 * colour runs into a list with colorRuns and compare that list whole, which catches a wrong split
 * or join as well as a wrong colour. The last test compares differences of a step counter shared
 * by the whole class instead of measuring time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/AttributedString.h"

using namespace ui;

namespace {

TextAttributes colored(Color c) {
    TextAttributes a;
    a.foregroundColor = c;
    return a;
}

// One stretch of text with the same colour. An empty colour stands for units that have none, so
// gaps between coloured runs are compared too.
struct Piece {
    TextRange range;
    std::optional<Color> color;
    bool operator==(const Piece&) const = default;
};

// Walks the whole string by colour alone and copies each reported stretch in order. The callback
// leaves its stop flag untouched, so the walk reaches the end of the string.
std::vector<Piece> colorRuns(const AttributedString& s) {
    std::vector<Piece> out;
    s.enumerateAttributeInRangeUsingBlock(AttributeKey::ForegroundColor, {0, s.length()},
                                          [&](const TextAttributes& a, TextRange r, bool&) {
                                              out.push_back({r, a.foregroundColor});
                                          });
    return out;
}

// A high half must be followed at once by a low one, and a low half preceded by a high one. The
// bounds tests come first in each condition, so a half at either end of the string counts as lone
// without reading outside it.
bool hasLoneSurrogate(const std::u16string& u) {
    for (std::size_t i = 0; i < u.size(); ++i) {
        bool high = u[i] >= 0xD800 && u[i] <= 0xDBFF, low = u[i] >= 0xDC00 && u[i] <= 0xDFFF;
        if (high && (i + 1 >= u.size() || !(u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF))) return true;
        if (low && (i == 0 || !(u[i - 1] >= 0xD800 && u[i - 1] <= 0xDBFF))) return true;
    }
    return false;
}

const Color kRedColor = Color::red(), kBlueColor = Color::blue();

}  // namespace

TEST(AttributedString, CountsUTF16UnitsAndKeepsTheText) {
    AttributedString s("a😀中");
    // One unit for the letter, two for the emoji and one for the Chinese character make 4.
    EXPECT_EQ(s.length(), 4u);
    EXPECT_EQ(s.string(), "a😀中");
    EXPECT_EQ(AttributedString().length(), 0u);
}

TEST(AttributedString, AttributesOverRangesJoinAndSplit) {
    MutableAttributedString s("你好世界hello");
    s.addAttributesRange(colored(kRedColor), {1, 3});
    s.addAttributesRange(colored(kRedColor), {4, 2});  // touches the first: one run
    TextAttributes underline;
    underline.underlineStyle = UnderlineStyle::Single;
    // Adding merges with what is there: unit 2 gains the underline and stays red, which splits the
    // red run 1..5 into 1, 2 and 3..5.
    s.addAttributesRange(underline, {2, 1});

    TextRange eff;
    TextAttributes at2 = s.attributesAtIndexEffectiveRange(2, &eff);
    EXPECT_EQ(eff, (TextRange{2, 1}));
    EXPECT_EQ(at2.foregroundColor, kRedColor);
    EXPECT_EQ(at2.underlineStyle, UnderlineStyle::Single);
    // Enumerating one attribute joins runs that differ only in others.
    EXPECT_EQ(colorRuns(s), (std::vector<Piece>{{{0, 1}, {}}, {{1, 5}, kRedColor}, {{6, 3}, {}}}));

    std::vector<TextRange> all;
    s.enumerateAttributesInRangeUsingBlock({0, s.length()}, [&](const TextAttributes&, TextRange r, bool&) {
        all.push_back(r);
    });
    EXPECT_EQ(all, (std::vector<TextRange>{{0, 1}, {1, 1}, {2, 1}, {3, 3}, {6, 3}}));

    int calls = 0;
    s.enumerateAttributesInRangeUsingBlock({0, s.length()}, [&](const TextAttributes&, TextRange, bool& stop) {
        ++calls;
        stop = true;
    });
    EXPECT_EQ(calls, 1);

    // The underline on unit 2 survives this, but an enumeration by colour does not split there, so
    // it reports one piece of 9 units.
    s.removeAttributeRange(AttributeKey::ForegroundColor, {0, s.length()});
    EXPECT_EQ(colorRuns(s), (std::vector<Piece>{{{0, 9}, {}}}));
    // Setting replaces the whole attribute set, unlike adding, so the underline goes too and the
    // effective range at unit 5 spans the full string.
    s.setAttributesRange({}, {0, s.length()});
    TextRange whole;
    EXPECT_TRUE(s.attributesAtIndexEffectiveRange(5, &whole).empty());
    EXPECT_EQ(whole, (TextRange{0, 9}));
}

TEST(AttributedString, RangesPastTheEndAreClipped) {
    MutableAttributedString s("abc");
    s.addAttributesRange(colored(kRedColor), {1, 100});
    EXPECT_EQ(colorRuns(s), (std::vector<Piece>{{{0, 1}, {}}, {{1, 2}, kRedColor}}));
    // This range starts beyond the last unit, so nothing is left after clipping and both pieces
    // stay as they were.
    s.addAttributesRange(colored(kBlueColor), {7, 2});
    EXPECT_EQ(colorRuns(s).size(), 2u);
    TextRange eff;
    // An index equal to the length is accepted: it gives no attributes and an empty range at the
    // end.
    EXPECT_TRUE(s.attributesAtIndexEffectiveRange(3, &eff).empty());
    EXPECT_EQ(eff, (TextRange{3, 0}));
    EXPECT_EQ(s.attributedSubstringFromRange({2, 50}).string(), "c");
}

TEST(AttributedString, EditsKeepAttributesWhereThePlatformPutsThem) {
    MutableAttributedString s("abcdef");
    s.addAttributesRange(colored(kRedColor), {2, 2});  // "cd"

    // Each edit below works on its own copy, so the positions always refer to "abcdef" with units
    // 2 and 3 red.
    MutableAttributedString r = s;
    r.replaceCharactersInRangeWithString({2, 2}, "XYZ");  // takes the first replaced character's
    EXPECT_EQ(r.string(), "abXYZef");
    EXPECT_EQ(colorRuns(r), (std::vector<Piece>{{{0, 2}, {}}, {{2, 3}, kRedColor}, {{5, 2}, {}}}));

    MutableAttributedString ins = s;
    // Unit 3, the "d" before the insertion point, is red, so the red run grows from two units to
    // three and the plain "ef" moves to 5.
    ins.replaceCharactersInRangeWithString({4, 0}, "!");  // an insertion takes the one before
    EXPECT_EQ(ins.string(), "abcd!ef");
    EXPECT_EQ(colorRuns(ins), (std::vector<Piece>{{{0, 2}, {}}, {{2, 3}, kRedColor}, {{5, 2}, {}}}));

    MutableAttributedString ed = s;
    // The insertion gives "a中文bcdef", and deleting unit 0 shifts all runs back by one. The
    // appended character has no attributes, so it joins "ef" as one plain piece of three units.
    ed.insertAttributedStringAtIndex(AttributedString("中文", colored(kBlueColor)), 1);
    ed.deleteCharactersInRange({0, 1});
    ed.appendAttributedString(AttributedString("尾"));
    EXPECT_EQ(ed.string(), "中文bcdef尾");
    EXPECT_EQ(colorRuns(ed),
              (std::vector<Piece>{{{0, 2}, kBlueColor}, {{2, 1}, {}}, {{3, 2}, kRedColor}, {{5, 3}, {}}}));

    // Appending a string to itself reads it before changing it.
    MutableAttributedString twice("ab", colored(kRedColor));
    twice.appendAttributedString(twice);
    EXPECT_EQ(twice.string(), "abab");
    EXPECT_EQ(colorRuns(twice), (std::vector<Piece>{{{0, 4}, kRedColor}}));

    // Runs are cut to the substring and counted from its start: red at 2..3 becomes 1..2.
    AttributedString sub = s.attributedSubstringFromRange({1, 3});
    EXPECT_EQ(sub.string(), "bcd");
    EXPECT_EQ(colorRuns(sub), (std::vector<Piece>{{{0, 1}, {}}, {{1, 2}, kRedColor}}));
    EXPECT_EQ(sub, s.attributedSubstringFromRange({1, 3}));
    // Equality covers attributes as well as text.
    EXPECT_FALSE(sub == AttributedString("bcd"));
}

TEST(AttributedString, RangesNeverCutASurrogatePair) {
    // 😀 is units 1..2 and 👍 units 4..5.
    const std::string text = "a😀b👍c";
    // Ranges grow outward to whole pairs. In the last case {2, 3} covers units 2..4, half of each
    // emoji, and widens to 1..5, leaving only "a" and "c" around the replacement. An empty range
    // has nothing to widen, so it moves back to the start of the pair.
    struct Case {
        const char* what;
        TextRange range;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"delete through half a pair", {0, 2}, "", "b👍c"},
        {"delete from the second half", {2, 2}, "", "a👍c"},
        {"insert inside a pair goes before it", {2, 0}, "X", "aX😀b👍c"},
        {"replace half of each pair", {2, 3}, "-", "a-c"},
    };
    for (const Case& c : cases) {
        MutableAttributedString s(text);
        s.replaceCharactersInRangeWithString(c.range, c.replacement);
        EXPECT_EQ(s.string(), c.expected) << c.what;
        EXPECT_FALSE(hasLoneSurrogate(s.utf16())) << c.what;
    }

    MutableAttributedString s(text);
    s.addAttributesRange(colored(kRedColor), {2, 1});  // the second half of 😀: the whole face
    EXPECT_EQ(colorRuns(s), (std::vector<Piece>{{{0, 1}, {}}, {{1, 2}, kRedColor}, {{3, 4}, {}}}));
    // Unit 5 is the second half of 👍, so the substring starts at 4.
    EXPECT_EQ(s.attributedSubstringFromRange({5, 2}).string(), "👍c");
}

TEST(AttributedString, AttachmentsAndCustomAttributesCompareByIdentityAndValue) {
    auto face = std::make_shared<TextAttachment>();
    face->width = 20;
    face->ascent = 16;
    face->descent = 4;
    face->imageName = "f001";
    TextAttributes a;
    a.attachment = face;
    // U+FFFC is the object replacement character; it gives the attachment one unit of text, at
    // index 1, to sit on.
    MutableAttributedString s("看\uFFFC这");
    s.addAttributesRange(a, {1, 1});
    s.addCustomAttributeValueRange("CustomGlyphAttributeImageName", "f001", {1, 1});

    TextAttributes at = s.attributesAtIndexEffectiveRange(1);
    ASSERT_TRUE(at.attachment);
    EXPECT_EQ(at.attachment->imageName, "f001");
    EXPECT_EQ(at.custom.at("CustomGlyphAttributeImageName"), "f001");

    MutableAttributedString copy = s;
    EXPECT_EQ(copy, s);
    TextAttributes other;
    // A new object with the same fields. The copy above still shared the pointer and was equal, so
    // the difference found here comes from identity.
    other.attachment = std::make_shared<TextAttachment>(*face);
    copy.addAttributesRange(other, {1, 1});
    EXPECT_FALSE(copy == s);  // an equal-looking but different object
}

// Work per edit must not grow with the runs already there: a text built, restyled and read
// back piece by piece (as the face replacement and text layout do) costs in proportion to
// its size. Four times the pieces may cost about four times the run steps, not sixteen.
TEST(AttributedString, PieceByPieceWorkGrowsLinearly) {
    // Returns only the steps its own run added, because the counter is static and keeps what
    // earlier work counted.
    auto work = [](std::size_t pieces) {
        const std::uint64_t before = AttributedString::runSteps();
        MutableAttributedString s;
        // Colours alternate so that neighbours cannot join, and the string really holds as many
        // runs as pieces.
        for (std::size_t i = 0; i < pieces; ++i)
            s.appendAttributedString(AttributedString("ab", colored(i % 2 ? kRedColor : kBlueColor)));
        // Restyles each run where it stands, front to back.
        TextAttributes underline;
        underline.underlineStyle = UnderlineStyle::Single;
        for (std::size_t i = 0; i < pieces; ++i) s.addAttributesRange(underline, {2 * i, 2});
        std::size_t seen = 0;
        for (std::size_t i = 0; i < s.length(); ++i) {
            TextRange effective;
            (void)s.attributesAtIndexEffectiveRange(i, &effective);
            seen += effective.length > 0;
        }
        for (std::size_t i = 0; i < pieces; ++i) (void)s.attributedSubstringFromRange({2 * i, 2});
        // Typing at the end.
        for (std::size_t i = 0; i < pieces; ++i) s.replaceCharactersInRangeWithString({s.length(), 0}, "c");
        EXPECT_EQ(seen, 2 * pieces);
        EXPECT_EQ(s.length(), 3 * pieces);
        return AttributedString::runSteps() - before;
    };
    // The limit of 6 lies between linear and quadratic growth: if 500 pieces took 10,000 steps,
    // 2000 could take about 40,000 and pass below 60,000, while 160,000 would fail. The check
    // above zero tells a counter that does not count from one that grows too fast.
    const std::uint64_t small = work(500), large = work(2000);
    EXPECT_GT(small, 0u);
    EXPECT_LT(large, small * 6) << small << " steps for 500 pieces, " << large << " for 2000";
}
