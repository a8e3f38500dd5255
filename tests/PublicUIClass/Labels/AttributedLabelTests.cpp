/*
 * Checks which character ranges the attributed label accepts and what happens to attributes when
 * its text is replaced. The tests set text first, then apply a colour, style or font by start and
 * length, and read the result back from the attributed string.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Font.h"
#include "PublicUIClass/Labels/AttributedLabel.h"

using kvr::AttributedLabel;

TEST(AttributedLabelTest, RangesOutsideTheTextChangeNothing) {
    struct Case {
        std::int64_t location, length;
        bool applied;
    } cases[] = {{4, 1, true}, {0, 5, true}, {5, 0, false}, {4, 2, false}, {-1, 1, false}, {2, 0, true}};
    // A range must fit the five characters entirely: start 4 with length 2 would end at 6 and is
    // refused as a whole, not cut down to the last letter.
    for (const auto& c : cases) {
        auto label = AttributedLabel::initWithFrame({0, 0, 200, 30});
        label->setText("abcde");
        label->setColorFromIndexLength(ui::Color::red(), c.location, c.length);
        label->setStyleFromIndexLength(1, c.location, c.length);
        bool coloured = false, underlined = false;
        for (std::size_t i = 0; i < 5; ++i) {
            auto a = label->attString()->attributesAtIndexEffectiveRange(i);
            coloured |= a.foregroundColor.has_value();
            underlined |= a.underlineStyle.has_value();
        }
        // An accepted range of length 0 covers no character, so it leaves no trace either.
        EXPECT_EQ(coloured, c.applied && c.length > 0) << c.location << "+" << c.length;
        EXPECT_EQ(underlined, c.applied && c.length > 0) << c.location << "+" << c.length;
    }
}

TEST(AttributedLabelTest, NewTextDropsEveryAttribute) {
    auto label = AttributedLabel::initWithFrame({0, 0, 200, 30});
    label->setText("");
    label->setColorFromIndexLength(ui::Color::red(), 0, 0);
    EXPECT_EQ(label->attString()->length(), 0u);

    label->setText("hello");
    label->setFontFromIndexLength(ui::Font::boldSystemFontOfSize(20), 1, 2);
    EXPECT_TRUE(label->attString()->attributesAtIndexEffectiveRange(1).font);
    label->setText("world");
    // Index 1 was inside the bold range of the old text, and its font has not carried over.
    EXPECT_TRUE(label->attString()->attributesAtIndexEffectiveRange(1).empty());
    EXPECT_EQ(label->attString()->string(), "world");
    label->setTextNil();
    EXPECT_FALSE(label->attString());
}
