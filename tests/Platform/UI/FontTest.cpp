#include <gtest/gtest.h>

#include "Platform/UI/Font.h"
#include "Platform/UI/TextLayout.h"

using namespace ui;

TEST(Font, SystemFontsDrawWithTheCJKFamilyAndScaleWithTheSize) {
    auto regular = Font::systemFontOfSize(14);
    auto bold = Font::boldSystemFontOfSize(14);
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(regular->familyName(), "Noto Sans CJK SC");
    EXPECT_EQ(regular->pointSize(), 14);
    EXPECT_FALSE(regular->isBold());
    EXPECT_TRUE(bold->isBold());

    EXPECT_GT(regular->ascender(), 0);
    EXPECT_LT(regular->descender(), 0);
    EXPECT_GT(regular->capHeight(), 0);
    EXPECT_LT(regular->capHeight(), regular->ascender());
    EXPECT_LT(regular->xHeight(), regular->capHeight());
    EXPECT_DOUBLE_EQ(regular->lineHeight(), regular->ascender() - regular->descender() + regular->leading());
    // Wider than the em square, as a CJK face with room for accents is.
    EXPECT_GT(regular->lineHeight(), 14);
    EXPECT_LT(regular->lineHeight(), 14 * 1.6);

    auto big = regular->fontWithSize(28);
    EXPECT_EQ(big->fontName(), regular->fontName());
    EXPECT_NEAR(big->lineHeight(), 2 * regular->lineHeight(), 1e-9);
    EXPECT_NEAR(big->capHeight(), 2 * regular->capHeight(), 1e-9);
}

TEST(Font, NamedFontsMapToInstalledFaces) {
    struct Case {
        const char* name;
        const char* family;
        bool bold;
    } cases[] = {
        {"Helvetica", "DejaVu Sans", false},        {"Helvetica-Bold", "DejaVu Sans", true},
        {"HelveticaNeue-Light", "DejaVu Sans", false}, {"PingFangSC-Regular", "Noto Sans CJK SC", false},
        {"PingFangSC-Medium", "Noto Sans CJK SC", false}, {"PingFangSC-Semibold", "Noto Sans CJK SC", true},
        {"STHeitiSC-Light", "Noto Sans CJK SC", false},
    };
    for (const Case& c : cases) {
        auto f = Font::fontWithNameSize(c.name, 15);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->fontName(), c.name);
        EXPECT_EQ(f->familyName(), c.family) << c.name;
        EXPECT_EQ(f->isBold(), c.bold) << c.name;
        EXPECT_EQ(f->pointSize(), 15);
    }
    EXPECT_EQ(Font::fontWithNameSize("NoSuchFont-Regular", 15), nullptr);
    EXPECT_EQ(Font::fontWithNameSize("", 15), nullptr);
    // A font's own name makes the same font again.
    auto sys = Font::systemFontOfSize(13);
    auto again = Font::fontWithNameSize(sys->fontName(), 13);
    ASSERT_TRUE(again);
    EXPECT_TRUE(sameFont(sys, again));
}

TEST(Font, WeightReachesTheShaper) {
    auto regular = Font::systemFontOfSize(16);
    auto bold = Font::boldSystemFontOfSize(16);
    Size r = TextLayout::sizeWithFont("Hello World", regular);
    Size b = TextLayout::sizeWithFont("Hello World", bold);
    EXPECT_GT(b.width, r.width);
    EXPECT_FALSE(sameFont(regular, bold));
}
