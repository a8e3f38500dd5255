/*
 * Compares text measurements with each other and with loose bounds instead of exact values, so the
 * expectations do not rest on the metrics of one font.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "RVUtils/RVStaticHelper.h"

using kvr::NSStringCategory;
using kvr::RVStaticHelper;

TEST(TextMeasure, HeightForWidthIsWholePointsAndGrowsWithLines) {
    auto font = ui::Font::systemFontOfSize(15);
    // Absent text still answers the asked width, with height zero.
    EXPECT_EQ(NSStringCategory::getHeightWithTextWidthFont(std::nullopt, 120, font), (ui::Size{120, 0}));

    ui::Size one = NSStringCategory::getHeightWithTextWidthFont(std::string("课程"), 200, font);
    ui::Size many = NSStringCategory::getHeightWithTextWidthFont(std::string("今天的课程内容是分数的加减法，请提前预习"), 60, font);
    EXPECT_EQ(one.width, 200);
    EXPECT_GT(one.height, 0);
    EXPECT_EQ(one.height, std::ceil(one.height));
    // Two equal lines rounded up are at most twice one line rounded up, so passing takes at least
    // a third line in the 60-point column.
    EXPECT_GT(many.height, 2 * one.height);
}

TEST(TextMeasure, StaticHelperMeasuresWithinTheBoxAndKnowsTheScreen) {
    auto font = ui::Font::systemFontOfSize(14);
    const std::string text = "老师布置的作业 homework for Monday";
    ui::Float wide = RVStaticHelper::heightOfTextFontLineBreakModeWidth(text, font, ui::LineBreakMode::WordWrap, 400);
    ui::Float narrow = RVStaticHelper::heightOfTextFontLineBreakModeWidth(text, font, ui::LineBreakMode::WordWrap, 80);
    // Text, font and break mode stay the same, so the extra height can come only from the narrower
    // box.
    EXPECT_GT(narrow, wide);
    ui::Float width = RVStaticHelper::widthOfTextFontLineBreakModeHeight(text, font, ui::LineBreakMode::WordWrap, 30);
    EXPECT_GT(width, 100);
    EXPECT_LE(width, 9999);

    ui::Size screen = ui::Screen::mainScreen().bounds().size;
    EXPECT_EQ(RVStaticHelper::winSize(), screen);
    EXPECT_EQ(RVStaticHelper::screenCenter(), (ui::Point{screen.width / 2, screen.height / 2}));
}
