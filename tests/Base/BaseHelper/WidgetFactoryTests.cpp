/*
 * Pins the sizes, fonts, colours and results of BaseHelper's small widget factories, together with
 * its text measuring, phone number checks, image sizing, photo turning and coloured strings. Most
 * tests call a helper and inspect the object it returns. A few depend on shared state, namely the
 * main screen's scale, the clock and the application's record of opened addresses, and set that up
 * before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/TextInput/RVTextField.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

using kvr::BaseHelper;

namespace {

// Scale 1 makes points and pixels the same, so the sizes in the tests can be read either way. The
// cast comes before the multiplication so that the product is computed as size_t and not as int.
std::shared_ptr<ui::Image> blankImage(int w, int h) {
    ui::Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.pixels.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
    return ui::Image::imageWithBitmap(std::move(bitmap), 1);
}

}  // namespace

// Counts above 99 show as "99+", zero shows no text, and a negative count is printed as it is. The
// width never drops below 15, so a single digit still gets a usable badge.
TEST(WidgetFactory, UnreadBadgeTexts) {
    struct Case {
        int count;
        const char* text;
    } cases[] = {{0, ""}, {7, "7"}, {99, "99"}, {100, "99+"}, {1000, "99+"}, {-3, "-3"}};
    for (const auto& c : cases) {
        auto label = BaseHelper::createUnreadLabelCount(c.count);
        EXPECT_EQ(label->text(), c.text) << c.count;
        EXPECT_GE(label->frame().size.width, 15) << c.count;
        // A radius of half the final height makes the ends round, so it has to be set from the
        // height the text was measured at.
        EXPECT_EQ(label->layer()->cornerRadius(), label->frame().size.height / 2) << c.count;
    }
    auto empty = BaseHelper::createUnreadLabelCount(0);
    // Empty text measures to no height, while the minimum width still applies.
    EXPECT_EQ(empty->frame().size, (ui::Size{15, 0}));
    auto wide = BaseHelper::createUnreadLabelCount(100);
    EXPECT_GT(wide->frame().size.height, 0);
}

TEST(WidgetFactory, BoxMeasurementRoundsUpAndTreatsBlankAsEmpty) {
    auto font = ui::Font::systemFontOfSize(15);
    EXPECT_EQ(BaseHelper::getSizeWithStringFontContentWidthContentHight("   ", font, 100, 0), (ui::Size{0, 0}));
    EXPECT_EQ(BaseHelper::getSizeWithStringFontContentWidthContentHight("\n\n", font, 100, 0), (ui::Size{0, 0}));

    const std::string text = "今天的课程内容是分数的加减法 please prepare";
    // A width or height of 0 means no limit, so this text stays on one line and its width can be
    // compared with sizeOfStringWithFont below.
    ui::Size unlimited = BaseHelper::getSizeWithStringFontContentWidthContentHight(text, font, 0, 0);
    ui::Size narrow = BaseHelper::getSizeWithStringFontContentWidthContentHight(text, font, 60, 0);
    ui::Size spaced = BaseHelper::getSizeWithStringFontContentWidthContentHightLineSpacing(text, font, 60, 0, 6);
    for (ui::Size s : {unlimited, narrow, spaced}) {
        // Whole numbers, rounded up: a box even a fraction narrower than its text could wrap or
        // cut it.
        EXPECT_EQ(s.width, std::ceil(s.width));
        EXPECT_EQ(s.height, std::ceil(s.height));
    }
    ui::Size oneLine = BaseHelper::sizeOfStringWithFont(text, font);
    EXPECT_EQ(unlimited.width, std::ceil(oneLine.width));
    EXPECT_LE(narrow.width, 60);
    // More than twice the height of one line rules out a result of two lines, so the text really
    // was folded at 60.
    EXPECT_GT(narrow.height, 2 * unlimited.height);
    EXPECT_GT(spaced.height, narrow.height);
    ui::Size clipped =
        BaseHelper::getSizeWithStringFontContentWidthContentHightBreakMode(text, font, 60, 0, ui::LineBreakMode::Clip);
    EXPECT_LE(clipped.width, 60);
}

TEST(WidgetFactory, MultiLineLabelTakesTheMeasuredSize) {
    // Starts at a value no measurement gives, so the comparison below fails if the helper does not
    // write through the pointer.
    std::int32_t width = -1;
    auto label = BaseHelper::labelWithFrameTextFontSizeTextColorIsMultiLineWidth(
        {5, 6, 80, 10}, "一段会折成好几行的说明文字", 14, ui::Color::black(), true, &width);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::CharWrap);
    EXPECT_EQ(label->frame().origin, (ui::Point{5, 6}));
    // The height of 10 passed in is replaced by the measured one, while the origin stays and the
    // width of 80 acts as the limit.
    EXPECT_GT(label->frame().size.height, 30);
    EXPECT_LE(label->frame().size.width, 80);
    EXPECT_EQ(width, static_cast<std::int32_t>(label->frame().size.width));

    // The width pointer may be left out. A single-line label keeps the frame it is given, whatever
    // its text measures.
    auto single = BaseHelper::labelWithFrameTextFontSizeTextColorIsMultiLineWidth({0, 0, 80, 20}, "短", 14,
                                                                                   ui::Color::black(), false);
    EXPECT_EQ(single->frame(), (ui::Rect{0, 0, 80, 20}));
    EXPECT_EQ(single->numberOfLines(), 1);
    EXPECT_EQ(single->lineBreakMode(), ui::LineBreakMode::TruncateTail);
}

TEST(WidgetFactory, MobileNumbersAndOperatorGroups) {
    EXPECT_TRUE(BaseHelper::isValidateMobile("10000000000"));
    // One digit short, a wrong first digit, a trailing space, a letter and no text at all: the
    // whole string has to be a 1 followed by ten digits.
    for (const char* bad : {"1000000000", "20000000000", "10000000000 ", "1000000000a", ""})
        EXPECT_FALSE(BaseHelper::isValidateMobile(bad)) << bad;

    // The group follows from the first three digits, so 134 gives 1, 130 gives 2 and 189 gives 3.
    // Prefixes in no group, here 154 and 182, give -1, and so does a number one digit short even
    // though it starts with 134.
    struct Case {
        std::optional<std::string> number;
        int type;
    } cases[] = {{"13412345678", 1}, {"14712345678", 1}, {"18812345678", 1}, {"13012345678", 2},
                 {"15512345678", 2}, {"18912345678", 3}, {"13312345678", 3}, {"15412345678", -1},
                 {"18212345678", -1}, {"1341234567", -1}, {"", -1},          {std::nullopt, -1}};
    for (const auto& c : cases) EXPECT_EQ(BaseHelper::getPhoneNumType(c.number), c.type) << c.number.value_or("none");
}

// An image that fits keeps its size, and a larger one shrinks with its proportions kept. For 400 x
// 400 in a box of 100, ten steps of 0.9 leave about 139.47, still too large, and a further factor
// of 0.7 gives about 97.63. The 300 x 100 image is scaled by a third to the width of the box.
TEST(WidgetFactory, ImageDisplaySizeSteps) {
    struct Case {
        ui::Size image, box, expected;
    } cases[] = {{{100, 100}, {200, 200}, {100, 100}},
                 {{100, 100}, {100, 100}, {100, 100}},
                 {{400, 400}, {100, 100}, {400 * std::pow(0.9, 10) * 0.7, 400 * std::pow(0.9, 10) * 0.7}},
                 {{300, 100}, {100, 100}, {100, 100.0 / 3}},
                 {{100, 1000}, {100, 100}, {9, 90}}};
    for (const auto& c : cases) {
        ui::Size s = BaseHelper::displaySizeForImageSizeInBox(c.image, c.box);
        // Compared with a tolerance because repeated multiplication and std::pow may differ in the
        // last bits.
        EXPECT_NEAR(s.width, c.expected.width, 1e-9) << c.image.width << "x" << c.image.height;
        EXPECT_NEAR(s.height, c.expected.height, 1e-9) << c.image.width << "x" << c.image.height;
    }
    EXPECT_NEAR(BaseHelper::displaySizeForImageSizeInBox({400, 400}, {100, 100}).width, 97.63, 0.01);

    auto image = blankImage(300, 100);
    ui::Size shown = BaseHelper::setImageToSize(image, {100, 100});
    EXPECT_NEAR(shown.height, 100.0 / 3, 1e-9);
    // At scale 2 the image measures 150 x 50 points, so the expected 300 x 100 shows that the
    // helper reports pixels.
    EXPECT_EQ(BaseHelper::getSizeOfImage(image->withScale(2)), (ui::Size{300, 100}));
    // An image that is already upright comes back as the same object, with no redraw.
    EXPECT_EQ(BaseHelper::fixOrientation(image), image);
}

TEST(WidgetFactory, APhonePhotoTurnedByItsExifIsRedrawnUpright) {
    // Made by exiftool: stored 24 x 16, orientation 6 (tests/Platform/UI/corpus/README.md).
    std::ifstream in(std::filesystem::path(pf::BuildPaths::sourceDir()) / "tests/Platform/UI/corpus/upright6.jpg",
                     std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto turned = ui::Image::imageWithData(jpeg);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->imageOrientation(), ui::ImageOrientation::Right);
    // The size is already given as seen, with the stored 24 x 16 swapped, so turning the pixels
    // must not swap it again.
    EXPECT_EQ(turned->size(), (ui::Size{16, 24}));
    auto upright = BaseHelper::fixOrientation(turned);
    ASSERT_TRUE(upright);
    EXPECT_NE(upright, turned);
    EXPECT_EQ(upright->imageOrientation(), ui::ImageOrientation::Up);
    EXPECT_EQ(upright->scale(), 1);
    EXPECT_EQ(upright->size(), (ui::Size{16, 24}));
    // Samples every fifth pixel. Both images are addressed in upright coordinates, so equal
    // colours mean that the redraw neither mirrored nor turned the picture the wrong way.
    for (int y = 0; y < 24; y += 5)
        for (int x = 0; x < 16; x += 5) EXPECT_EQ(upright->rgbaAtPixel(x, y), turned->rgbaAtPixel(x, y)) << x << "," << y;
    EXPECT_EQ(BaseHelper::fixOrientation(upright), upright);
    // At scale 2 the redraw is of the image's size in points, at scale 1.
    auto half = BaseHelper::fixOrientation(turned->withScale(2));
    ASSERT_TRUE(half);
    // 16 x 24 pixels at scale 2 are 8 x 12 points, and at scale 1 those become the pixel size.
    EXPECT_EQ(half->pixelWidth(), 8);
    EXPECT_EQ(half->pixelHeight(), 12);
}

TEST(WidgetFactory, SmallViewsAndImages) {
    ui::Screen::mainScreen().configureAsPhone();  // scale 2
    auto line = BaseHelper::drawOnePointLineWithOriginWidth({10, 44}, 200);
    // One device pixel is 0.5 points at scale 2. The line sits above the given y, from 43.5 to 44,
    // so its lower edge is on the requested position.
    EXPECT_EQ(line->frame(), (ui::Rect{10, 43.5, 200, 0.5}));
    EXPECT_EQ(line->backgroundColor(), ui::Color::rgb255(197, 197, 197));

    auto disc = BaseHelper::createImageWithColorIsCircle(ui::Color::red(), true);
    auto square = BaseHelper::createImageWithColorIsCircle(ui::Color::red(), false);
    EXPECT_EQ(square->size(), (ui::Size{1, 1}));
    EXPECT_EQ(square->scale(), 1);
    // Index 3 is the alpha value. The square is opaque up to its corner, while the corner of the
    // disc lies outside the circle and lets the background through.
    EXPECT_EQ(square->rgbaAtPixel(0, 0)[3], 255);
    EXPECT_LT(disc->rgbaAtPixel(0, 0)[3], 255);

    auto table = ui::TableView::create({0, 0, 320, 400});
    BaseHelper::setExtraCellLineHidden(table);
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->backgroundColor(), ui::Color::whiteColor());

    EXPECT_EQ(BaseHelper::cellForAccessViewWithSelected(true)->frame(), (ui::Rect{0, 0, 25, 25}));
    EXPECT_EQ(BaseHelper::creatCellLine({0, 10, 100, 1})->backgroundColor(), ui::Color::gray());
}

TEST(WidgetFactory, InsetTextFieldFromTheFactory) {
    auto field = BaseHelper::textFieldWithFrameHolderTextColorFontSize({0, 0, 200, 40}, "请输入手机号",
                                                                       ui::Color::red(), 13);
    EXPECT_EQ(field->placeholder(), "请输入手机号");
    EXPECT_EQ(field->textColor(), ui::Color::red());
    EXPECT_EQ(field->font()->pointSize(), 13);
    EXPECT_EQ(field->textAlignment(), ui::TextAlignment::Left);
    // The text is inset by 10 at the sides and 8 at top and bottom: 200 - 20 = 180 and 40 - 16 =
    // 24. The editing rectangle is the same, so the text does not jump when editing begins.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (ui::Rect{10, 8, 180, 24}));
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), (ui::Rect{10, 8, 180, 24}));
}

TEST(WidgetFactory, PulseGoesOutAndBack) {
    // Opened before the animation starts, so that runFor below can carry it to its end.
    pf::testing::VirtualClockScope clock;
    auto view = ui::View::create({0, 0, 50, 50});
    BaseHelper::animationWithViewScale(view, 1.5);
    // The enlarged transform is already set when the call returns; the way back to identity needs
    // time to pass.
    EXPECT_EQ(view->transform(), ui::AffineTransform::makeScale(1.5, 1.5));
    pf::testing::runFor(0.35);
    EXPECT_EQ(view->transform(), ui::AffineTransform::identity());
}

TEST(WidgetFactory, UnopenableAddressShowsTheWarning) {
    // Clears what earlier tests left behind, so that the last opened address is the one from this
    // test.
    ui::Application::shared().reset();
    BaseHelper::handleURLWithStringError("tel://10086", "无法拨打");
    // An address that can be opened is handed to the application and the warning text goes unused.
    EXPECT_TRUE(kvr::SystemAlertView::visibleAlertViews().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://10086");

    BaseHelper::handleURLWithStringError("", "无法打开");
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    // Fatal, because the lines below index the first alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "警告");
    EXPECT_EQ(alerts[0]->message(), "无法打开");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
    // The visible alerts are shared between tests, so this one is dismissed here, without
    // animation, to leave none behind.
    alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
}

TEST(WidgetFactory, ColouredTexts) {
    using ui::AttributeKey;
    const ui::Color a = ui::Color::red(), b = ui::Color::blue();
    // Looks up the colour at one index, counted in UTF-16 units, as the emoji case below shows.
    auto colorAt = [](const ui::AttributedString& s, std::size_t i) {
        return s.attributesAtIndexEffectiveRange(i).foregroundColor;
    };

    // "共12节" split after 1: "共" in the first colour and font 15, the rest the second colour.
    auto split = BaseHelper::setRangeStringStringLocationPart1ColorPart2Color("共12节", 1, a, b);
    EXPECT_EQ(colorAt(split, 0), a);
    EXPECT_EQ(split.attributesAtIndexEffectiveRange(0).font->pointSize(), 15);
    EXPECT_EQ(colorAt(split, 3), b);
    EXPECT_FALSE(split.attributesAtIndexEffectiveRange(3).font);
    // Without colours of its own the call falls back to a default grey for the second part.
    auto fallback = BaseHelper::setRangeStringStringLocation("ab", 1);
    EXPECT_EQ(colorAt(fallback, 1), ui::Color::rgb255(124, 124, 124));

    auto font = ui::Font::boldSystemFontOfSize(16), other = ui::Font::systemFontOfSize(12);
    // The range starts at 1 and is 3 long. The emoji fills units 1 and 2 and "b" is unit 3, so "c"
    // at 4 is the first one outside and takes the other colour.
    auto ranged = BaseHelper::getAttributeStringWithSourceWithFontColorRangeOtherTextColor("a😀bcd", other, a, {1, 3}, b);
    EXPECT_EQ(colorAt(ranged, 0), b);
    EXPECT_EQ(colorAt(ranged, 1), a);
    EXPECT_EQ(colorAt(ranged, 3), a);
    EXPECT_EQ(colorAt(ranged, 4), b);

    auto target = BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor("还剩3节课", "3", font, a,
                                                                                          other, b);
    EXPECT_EQ(colorAt(target, 2), a);
    EXPECT_TRUE(ui::sameFont(target.attributesAtIndexEffectiveRange(2).font, font));
    EXPECT_TRUE(ui::sameFont(target.attributesAtIndexEffectiveRange(0).font, other));
    EXPECT_EQ(colorAt(target, 4), b);
    auto missing =
        BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor("还剩3节课", "9", font, a, other, b);
    // When the target does not occur, the string is left with no attributes, not even the font and
    // colour meant for the rest.
    EXPECT_TRUE(missing.attributesAtIndexEffectiveRange(0).empty());

    // The second target is matched at its last occurrence. In "1 of 2 of 3" the two "of" start at
    // 2 and 7, so the one at 7 is highlighted and the one at 2 is coloured like the rest.
    auto two = BaseHelper::setSourceStringFirstTargetStringSecondTargetStringForFontColorCustomFontCustomColor(
        "1 of 2 of 3", "1", "of", font, a, other, b);
    EXPECT_EQ(colorAt(two, 0), a);
    EXPECT_EQ(colorAt(two, 2), b);  // the first "of" is between
    EXPECT_EQ(colorAt(two, 7), a);  // the last "of"
    EXPECT_EQ(colorAt(two, 10), b);
    auto notBoth = BaseHelper::setSourceStringFirstTargetStringSecondTargetStringForFontColorCustomFontCustomColor(
        "1 of 2", "1", "x", font, a, other, b);
    // Both targets must be found. "x" is missing, so even the "1" that does occur gets no
    // attributes.
    EXPECT_TRUE(notBoth.attributesAtIndexEffectiveRange(0).empty());
}
