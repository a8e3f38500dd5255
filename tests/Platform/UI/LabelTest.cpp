/*
 * Checks that a label measures, lays out and draws its text consistently. Measurements are
 * compared with TextLayout and the font's line height; drawing is checked by putting the label on
 * a white canvas, rendering it to an image and counting or bounding the pixels that are not white.
 * Label settings and attributed text meet in one attributed string, so several tests read that
 * string back to see which of the two won. The last tests cover what a label keeps between draws
 * and when it asks to be drawn again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"

using namespace ui;

namespace {

const std::string kLesson = "今天的课程已经结束，请同学们按时完成作业，下节课我们继续学习第三单元。";

bool isWhole(Float v) { return v == std::floor(v); }

// Ink (non-white) bounds of an image, in points at scale 1.
struct Ink {
    // The minimums start huge and the maximums at -1, so the first inked pixel sets all four. With
    // no ink they keep these values and count stays 0.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

// The upper bounds are exclusive and the area is trimmed to the image, so the defaults cover the
// whole picture.
Ink inkOf(const Image& image, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(y1, image.pixelHeight()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.pixelWidth()); ++x) {
            auto p = image.rgbaAtPixel(x, y);
            // Nearly white pixels count as background, which leaves the faintest antialiasing out
            // of the bounds.
            if (p[0] > 245 && p[1] > 245 && p[2] > 245) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

// A white canvas holding the label at `frame`.
std::shared_ptr<View> canvasWith(const std::shared_ptr<Label>& label, Size size = {240, 120}) {
    auto canvas = View::create(Rect(0, 0, size.width, size.height));
    canvas->setBackgroundColor(Color::whiteColor());
    canvas->addSubview(label);
    return canvas;
}

}  // namespace

TEST(Label, StartsAsThePlatformsLabel) {
    auto label = Label::create(Rect(0, 0, 100, 20));
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->lineBreakMode(), LineBreakMode::TruncateTail);
    EXPECT_EQ(label->font()->pointSize(), 17);
    EXPECT_EQ(label->textColor(), Color::black());
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_FALSE(label->attributedText().has_value());
    EXPECT_EQ(label->intrinsicContentSize(), (Size{0, 0}));
    EXPECT_EQ(label->sizeThatFits({100, 100}), (Size{0, 0}));
    // A null font brings back the default of 17 points, so font() can still be dereferenced.
    label->setFont(nullptr);
    EXPECT_EQ(label->font()->pointSize(), 17);
}

TEST(Label, SizesAreWholePointsAndFollowTheLines) {
    auto label = Label::create(Rect(0, 0, 100, 20));
    auto font = Font::systemFontOfSize(15);
    label->setFont(font);
    label->setText(kLesson);

    // One line: the whole text's width, whatever the size offered.
    Size natural = TextLayout::sizeWithFont(kLesson, font);
    Size one = label->sizeThatFits({100, 20});
    EXPECT_EQ(one, TextLayout::ceilSize(natural));
    EXPECT_EQ(label->intrinsicContentSize(), one);

    label->setNumberOfLines(0);
    Size prev{0, 0};
    // The widths shrink, so the text must wrap into more lines and the height must grow at each
    // step. An offered height of 0 sets no limit.
    for (Float width : {300.0, 160.0, 90.0}) {
        Size s = label->sizeThatFits({width, 0});
        EXPECT_TRUE(isWhole(s.width) && isWhole(s.height)) << width;
        EXPECT_LE(s.width, width);
        TextContainer c;
        c.size = {width, 0};
        // Lays out the label's own attributed text at the same width, giving an independent line
        // count to check the height against.
        TextLayout l(*label->attributedText(), c);
        EXPECT_EQ(s.height, std::ceil(l.numberOfLines() * font->lineHeight())) << width;
        EXPECT_GT(s.height, prev.height);
        prev = s;
    }

    // The intrinsic size has no width offered to it, so a wrapping label takes its wrapping width
    // from this property.
    label->setPreferredMaxLayoutWidth(90);
    EXPECT_EQ(label->intrinsicContentSize(), label->sizeThatFits({90, 0}));
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({90, 0}).height, std::ceil(2 * font->lineHeight()));
    // The explicit limit of 3 lines replaces the label's own limit of 2, and the result keeps the
    // origin of the given bounds.
    Rect r = label->textRectForBoundsLimitedToNumberOfLines(Rect(5, 6, 90, 1000), 3);
    EXPECT_EQ(r.origin, (Point{5, 6}));
    EXPECT_EQ(r.size.height, std::ceil(3 * font->lineHeight()));
    // The bounds' height limits the lines too.
    EXPECT_EQ(label->textRectForBoundsLimitedToNumberOfLines(Rect(0, 0, 90, 25), 0).size.height,
              std::ceil(font->lineHeight()));
}

TEST(Label, PropertiesApplyOverAttributedText) {
    auto label = Label::create(Rect(0, 0, 200, 40));
    MutableAttributedString s("红色和默认");
    TextAttributes red;
    red.foregroundColor = Color::red();
    s.addAttributesRange(red, {0, 2});
    label->setAttributedText(s);
    EXPECT_EQ(label->text(), "红色和默认");

    auto big = Font::boldSystemFontOfSize(20);
    label->setFont(big);
    label->setTextAlignment(TextAlignment::Center);
    const AttributedString& now = *label->attributedText();
    // Index 0 lies in the red range and index 4 in the unstyled rest. The font and paragraph style
    // must reach both, since the label's settings cover the whole text.
    for (std::size_t i : {0u, 4u}) {
        TextAttributes a = now.attributesAtIndexEffectiveRange(i);
        EXPECT_TRUE(sameFont(a.font, big)) << i;
        ASSERT_TRUE(a.paragraphStyle) << i;
        EXPECT_EQ(a.paragraphStyle->alignment, TextAlignment::Center);
        EXPECT_EQ(a.paragraphStyle->lineBreakMode, LineBreakMode::TruncateTail);
    }
    EXPECT_EQ(now.attributesAtIndexEffectiveRange(0).foregroundColor, Color::red());
    // Setting the font and alignment must not bring in a colour: characters without one stay
    // without one.
    EXPECT_FALSE(now.attributesAtIndexEffectiveRange(3).foregroundColor);
    // Unlike the font change, this one replaces the colour the attributed text came with.
    label->setTextColor(Color::blue());
    EXPECT_EQ(label->attributedText()->attributesAtIndexEffectiveRange(0).foregroundColor, Color::blue());

    label->setAttributedText(std::nullopt);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->sizeThatFits({100, 100}), (Size{0, 0}));
}

TEST(Label, DrawsCentredVerticallyInsideItsFrame) {
    auto label = Label::create(Rect(20, 30, 160, 60));
    label->setFont(Font::systemFontOfSize(16));
    label->setText("你好, Kivora 同学 😀");
    auto canvas = canvasWith(label);
    ASSERT_TRUE(render(canvas, pf::testing::outputDirectory() + "/label_centred.png", 1));
    auto image = renderToImage(*canvas, 1);
    ASSERT_TRUE(image);

    Ink ink = inkOf(*image);
    ASSERT_GT(ink.count, 100);
    EXPECT_GE(ink.minX, 20);
    EXPECT_LT(ink.maxX, 180);
    EXPECT_GE(ink.minY, 30);
    EXPECT_LT(ink.maxY, 90);
    // The line box sits in the middle: ink of one line is about centred on the frame.
    Float lh = label->font()->lineHeight();
    // The line box starts at the frame's top plus half of the spare height. If the line were 20
    // points high, that would be 30 + (60 - 20) / 2 = 50. Ink has to stay inside this box, which a
    // top-aligned label would not manage.
    Float top = 30 + (60 - lh) / 2;
    EXPECT_GE(ink.minY, std::floor(top));
    EXPECT_LE(ink.maxY, std::ceil(top + lh));
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 60, 4);
}

TEST(Label, ClipsTextToItsBounds) {
    struct Case {
        const char* what;
        LineBreakMode mode;
        long lines;
    } cases[] = {
        {"one clipped line", LineBreakMode::Clip, 1},
        {"truncated tail", LineBreakMode::TruncateTail, 1},
        {"wrapped lines taller than the frame", LineBreakMode::WordWrap, 0},
    };
    for (const Case& c : cases) {
        auto label = Label::create(Rect(30, 40, 80, 22));
        label->setFont(Font::systemFontOfSize(15));
        label->setLineBreakMode(c.mode);
        label->setNumberOfLines(c.lines);
        label->setText(kLesson + kLesson);
        auto image = renderToImage(*canvasWith(label), 1);
        ASSERT_TRUE(image) << c.what;
        // This area is the label's frame: x from 30 to 30 + 80 and y from 40 to 40 + 22. One inked
        // pixel outside it would make the total count below larger than this one.
        Ink inside = inkOf(*image, 30, 40, 110, 62);
        EXPECT_GT(inside.count, 50) << c.what;
        Ink all = inkOf(*image);
        EXPECT_EQ(all.count, inside.count) << c.what;
    }
}

TEST(Label, HighlightedAndDisabledColours) {
    auto label = Label::create(Rect(10, 10, 200, 40));
    label->setFont(Font::boldSystemFontOfSize(24));
    label->setText("高亮文字");
    label->setTextColor(Color::black());
    label->setHighlightedTextColor(Color::red());

    // Classifies pixels by strict limits, so the blended edges of letters count as neither colour.
    // It renders anew on each call and so sees the label's current state.
    auto countReds = [&] {
        auto image = renderToImage(*canvasWith(label), 1);
        int red = 0, black = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                auto p = image->rgbaAtPixel(x, y);
                if (p[0] > 200 && p[1] < 80 && p[2] < 80) ++red;
                if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++black;
            }
        return std::pair{red, black};
    };
    auto [red0, black0] = countReds();
    EXPECT_EQ(red0, 0);
    EXPECT_GT(black0, 50);
    label->setHighlighted(true);
    auto [red1, black1] = countReds();
    EXPECT_GT(red1, 50);
    EXPECT_EQ(black1, 0);
    // The highlight is switched off first, so that the next picture shows the disabled state
    // alone.
    label->setHighlighted(false);
    label->setEnabled(false);
    auto [red2, black2] = countReds();
    EXPECT_EQ(red2, 0);
    EXPECT_EQ(black2, 0);  // dimmed
}

TEST(Label, ShrinksTheFontToFitTheWidth) {
    auto label = Label::create(Rect(0, 0, 100, 30));
    label->setFont(Font::systemFontOfSize(20));
    label->setText("一二三四五六七八九十");  // 200 points at 20
    EXPECT_EQ(label->fontScaleForWidth(100), 1);  // not asked to

    label->setAdjustsFontSizeToFitWidth(true);
    // The text needs 200 points and has 100, so the scale is about 100 / 200 = 0.5. With 300
    // points on offer it stays at 1, because text is shrunk and not enlarged.
    Float s = label->fontScaleForWidth(100);
    EXPECT_NEAR(s, 0.5, 0.01);
    TextLayout fitted = label->textLayoutForRect(label->bounds());
    EXPECT_LE(fitted.usedSize().width, 100.01);
    EXPECT_FALSE(fitted.isTruncated());
    EXPECT_EQ(label->fontScaleForWidth(300), 1);

    // The minimum wins over the fit: at 0.8 the text still needs 160 of the 100 points, so the
    // layout has to cut it.
    label->setMinimumScaleFactor(0.8);
    EXPECT_NEAR(label->fontScaleForWidth(100), 0.8, 1e-9);
    TextLayout floor = label->textLayoutForRect(label->bounds());
    EXPECT_TRUE(floor.isTruncated());  // the rest is cut by the tail
    // The measured size stays that of the full font.
    EXPECT_EQ(label->intrinsicContentSize().width, 200);
}

TEST(Label, DrawsInlineFacesWhereTheLayoutPutsThem) {
    auto font = Font::systemFontOfSize(15);
    const Float lh = font->lineHeight();
    auto faceBox = std::make_shared<TextAttachment>();
    // Ascent and descent add up to one line height, so the face fits in a line without making it
    // taller.
    faceBox->width = lh;
    faceBox->ascent = lh * 0.8;
    faceBox->descent = lh * 0.2;
    faceBox->imageName = "f001";
    // Called while the label draws. It paints through the current context, so it first confirms
    // that this context wraps the same cairo handle it was given.
    faceBox->draw = [](cairo_t* cr, const Rect& r) {
        GraphicsContext* ctx = graphicsGetCurrentContext();
        ASSERT_TRUE(ctx && ctx->cairo() == cr);
        ctx->setFillColor(Color::orange());
        ctx->fillEllipseInRect(r.insetBy(1, 1));
    };
    TextAttributes faceAttr;
    faceAttr.attachment = faceBox;

    MutableAttributedString chat("老师：同学们好\uFFFC今天我们来复习上节课的内容\uFFFC请打开课本第二十页。");
    // The ranges count characters, not UTF-8 bytes. Seven characters precede the first
    // placeholder; thirteen more follow it, which puts the second at 8 + 13 = 21. The link's four
    // characters start at 27.
    chat.addAttributesRange(faceAttr, {7, 1});
    chat.addAttributesRange(faceAttr, {21, 1});
    TextAttributes link;
    link.link = "第二十页";
    link.foregroundColor = Color::rgba(0.112, 0, 0.791);
    chat.addAttributesRange(link, {27, 4});

    auto label = Label::create(Rect(10, 10, 180, 100));
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setAttributedText(chat);
    auto canvas = canvasWith(label, {200, 120});
    ASSERT_TRUE(render(canvas, pf::testing::outputDirectory() + "/label_faces.png", 2));
    auto image = renderToImage(*canvas, 2);
    ASSERT_TRUE(image);

    TextLayout layout = label->textLayoutForRect(label->bounds());
    ASSERT_GE(layout.numberOfLines(), 2u);
    // Layout coordinates start at the text, not at the canvas. The shift adds the label's origin
    // of 10 and the offset that centres the text in its height; the x direction needs just the
    // origin.
    Float dy = 10 + label->textOffsetInRect(label->bounds(), layout);
    int faces = 0;
    layout.enumerateRunsUsingBlock([&](const TextRun& run, bool&) {
        if (!run.attributes.attachment) return;
        ++faces;
        Rect r = run.rect.offsetBy(10, dy);
        // The picture was rendered at scale 2, so points are doubled to reach pixels. The middle
        // of the face is sampled, where the ellipse is solid.
        auto p = image->rgbaAtPixel(static_cast<int>(r.midX() * 2), static_cast<int>(r.midY() * 2));
        EXPECT_GT(p[0], 230);
        EXPECT_NEAR(p[1], 128, 20);
        EXPECT_LT(p[2], 30);
    });
    EXPECT_EQ(faces, 2);
    // The link's rect holds its blue ink.
    Rect linkRect = layout.boundingRectForCharacterRange({27, 4}).offsetBy(10, dy);
    int blue = 0;
    for (int y = int(linkRect.minY() * 2); y < int(linkRect.maxY() * 2); ++y)
        for (int x = int(linkRect.minX() * 2); x < int(linkRect.maxX() * 2); ++x) {
            auto p = image->rgbaAtPixel(x, y);
            // The link's blue is about 0.791 * 255 = 202 with red near 29. The limits accept that
            // and slightly blended pixels, but not the black text or the orange faces.
            if (p[2] > 150 && p[0] < 120 && p[1] < 80) ++blue;
        }
    EXPECT_GT(blue, 40);
}

// A label keeps its layout between draws, never past a change of its text, font,
// lines or bounds: each drawing matches a new label drawn in the same state.
TEST(Label, KeptLayoutFollowsEveryChange) {
    // Reduces a drawing to its ink bounds and pixel count, which can be compared as one value.
    auto render = [](const std::shared_ptr<Label>& l) {
        auto image = renderToImage(*canvasWith(l), 1);
        Ink ink = inkOf(*image);
        return std::vector<int>{ink.minX, ink.minY, ink.maxX, ink.maxY, ink.count};
    };
    struct State {
        std::string text;
        Float fontSize;
        long lines;
        Rect frame;
    };
    auto apply = [](Label& l, const State& s) {
        l.setFrame(s.frame);
        l.setNumberOfLines(s.lines);
        l.setFont(Font::systemFontOfSize(s.fontSize));
        l.setText(s.text);
    };
    const State states[] = {
        {kLesson, 16, 0, Rect(10, 10, 220, 100)},
        {kLesson, 16, 0, Rect(10, 10, 220, 100)},  // unchanged: the kept layout
        {"下课", 16, 0, Rect(10, 10, 220, 100)},
        {kLesson, 20, 0, Rect(10, 10, 220, 100)},
        {kLesson, 20, 2, Rect(10, 10, 220, 100)},
        {kLesson, 20, 2, Rect(10, 10, 120, 100)},
    };
    // This one label goes through the states in order, while a new one is built for each. A stale
    // layout in the first would make the two drawings differ. From one state to the next a single
    // property changes, or none.
    auto kept = Label::create();
    for (const auto& s : states) {
        SCOPED_TRACE(s.text + " " + std::to_string(s.fontSize) + " " + std::to_string(s.frame.width()));
        apply(*kept, s);
        auto fresh = Label::create();
        apply(*fresh, s);
        EXPECT_EQ(render(kept), render(fresh));
    }
}

// Only a change of what shows asks for a new display: the same text again (a clock's label
// set every second) does not, a new text or the same text in other looks does.
TEST(Label, TheSameTextAgainAsksForNoNewDisplay) {
    auto label = Label::create();
    label->setText("距离上课时间还有5分钟");
    // The counter is compared before and after a call, so requests made during the setup do not
    // matter.
    auto requests = label->layer()->displayRequests();
    label->setText("距离上课时间还有5分钟");
    EXPECT_EQ(label->layer()->displayRequests(), requests) << "the same text";
    label->setText("距离上课时间还有4分钟");
    EXPECT_GT(label->layer()->displayRequests(), requests) << "a new text";
    MutableAttributedString red("距离上课时间还有4分钟");
    red.addAttributesRange({.foregroundColor = Color::red()}, {0, red.length()});
    label->setAttributedText(red);
    // Read again, because setting the attributed text may have raised the counter by itself.
    requests = label->layer()->displayRequests();
    // The characters match what is shown, but the plain text drops the red attributes. Comparing
    // characters alone would miss this change and leave the old colour on screen.
    label->setText("距离上课时间还有4分钟");
    EXPECT_GT(label->layer()->displayRequests(), requests) << "the same text in the label's own looks";
    EXPECT_NE(label->attributedText()->attributesAtIndexEffectiveRange(0).foregroundColor, std::optional<Color>(Color::red()));
}
