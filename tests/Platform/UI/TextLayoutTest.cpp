/*
 * Checks text layout and drawing against numbers worked out by hand: ideographs one em wide, line
 * heights taken from the font, and pixels read back from a cairo image. The tests build an
 * attributed string with withFont(), lay it out in a container from box(), then look at lines,
 * runs, rects and hit-testing results in layout coordinates, where y grows downwards. Tests about
 * drawing paint onto a Canvas and count its non-white pixels. Ranges and character indices are in
 * UTF-16 units throughout, so an emoji takes two. Each test builds its own fonts, strings and
 * canvases, and shares just the constant texts.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/UI/TextLayout.h"

using namespace ui;

namespace {

// Forty characters with no space, so it can wrap only between characters, and at size 14 one line
// of it comes to about 40 * 14 = 560.
const std::string kChinese = "今天我们学习了一篇关于春天的课文，老师让我们回家以后把课文读三遍，然后写一段话。";
// Latin words, ideographs, digits and an emoji in one paragraph. The emoji is a surrogate pair, so
// byte, character and UTF-16 positions drift apart.
const std::string kMixed = "Hello 世界! 今天是 2026 年 12 月 15 日, we have class at 10:00 😀 好的";

TextAttributes withFont(const FontPtr& f) {
    TextAttributes a;
    a.font = f;
    return a;
}

// The tests pass 0 for no limit: box(0) never wraps at a width, h = 0 lets the text grow
// downwards, and lines = 0 keeps every line.
TextContainer box(Float w, Float h = 0, int lines = 0) {
    TextContainer c;
    c.size = {w, h};
    c.numberOfLines = lines;
    return c;
}

// An ARGB surface with `draw` applied on white; the count of non-white pixels.
struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    // The white paint matters because inked() takes whatever is not white as ink; a new surface
    // starts out transparent black, which would count as ink everywhere.
    Canvas(int w, int h) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    // The context goes first, since it draws to the surface; both handles belong to the Canvas.
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Flushes first so that pending drawing has reached the memory being read. The mask drops the
    // alpha byte, and a half-covered edge pixel counts as ink just like a solid one. Nothing here
    // checks bounds, so x and y must lie on the surface; inkedIn() clamps them for its callers.
    bool inked(int x, int y) {
        cairo_surface_flush(surface);
        auto* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t px = *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
        return (px & 0xFFFFFF) != 0xFFFFFF;
    }
    // The right and bottom edges are excluded, so (0, y, w, y + 1) is exactly one row. A box
    // reaching past the surface is cut to it, and one wholly outside gives 0.
    int inkedIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(y1, height()); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, width()); ++x) n += inked(x, y);
        return n;
    }
    int width() { return cairo_image_surface_get_width(surface); }
    int height() { return cairo_image_surface_get_height(surface); }
    // Copies row by row through the stride, leaving out any padding at the row ends, so two
    // canvases of the same size compare equal exactly when their pixels do.
    std::vector<std::uint32_t> pixels() {
        cairo_surface_flush(surface);
        std::vector<std::uint32_t> out;
        auto* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                out.push_back(*reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4));
        return out;
    }
};

// The box is ascent + descent tall, split by the baseline: face(40, 32, 8) stands 32 above it and
// 8 below, 40 in all. No drawing hook is set here; a test that wants one adds it.
std::shared_ptr<TextAttachment> face(Float width, Float ascent, Float descent) {
    auto t = std::make_shared<TextAttachment>();
    t->width = width;
    t->ascent = ascent;
    t->descent = descent;
    t->imageName = "f000";
    return t;
}

// True when index i falls on the second half of a surrogate pair. Index 0 and the index just past
// the text give false, so the end of a range can be passed as it is.
bool startsInsidePair(const std::u16string& u, std::size_t i) {
    return i > 0 && i < u.size() && u[i] >= 0xDC00 && u[i] <= 0xDFFF;
}

}  // namespace

TEST(TextLayout, ChineseTextUsesRealGlyphs) {
    auto font = Font::systemFontOfSize(20);
    // Pango itself: no character of the text falls back to the missing-glyph box.
    PangoLayout* layout = pango_layout_new(Font::pangoContext());
    pango_layout_set_font_description(layout, font->pangoFontDescription());
    // Both sample texts go in together, so one count covers every character the other tests draw
    // from them.
    std::string all = kChinese + kMixed;
    pango_layout_set_text(layout, all.c_str(), -1);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
    // pango_layout_new() hands over a reference, which must be dropped here because nothing else
    // owns it.
    g_object_unref(layout);

    std::vector<std::vector<std::uint32_t>> drawn;
    // Two characters drawn at the same place must leave ink and must differ in their pixels; one
    // placeholder shape used for both would pass the ink count but fail the comparison.
    for (const char* ch : {"春", "天"}) {
        TextLayout t(AttributedString(ch, withFont(font)), box(0));
        Canvas canvas(30, 30);
        t.drawAtPoint(canvas.cr, {2, 2});
        EXPECT_GT(canvas.inkedIn(0, 0, 30, 30), 20) << ch;
        drawn.push_back(canvas.pixels());
    }
    EXPECT_NE(drawn[0], drawn[1]);
}

TEST(TextLayout, SingleLineSizesFollowTheFont) {
    auto font = Font::systemFontOfSize(14);
    // Ideographs are one em wide.
    Size s = TextLayout::sizeWithFont("中文字", font);
    // 3 * 14 = 42.
    EXPECT_NEAR(s.width, 42, 0.01);
    EXPECT_NEAR(s.height, font->lineHeight(), 0.01);
    // Empty text has no size at all, not the height of an empty line, and the comparison is exact.
    EXPECT_EQ(TextLayout::sizeWithFont("", font), (Size{0, 0}));

    // Measuring does not wrap: each paragraph is one line.
    Size two = TextLayout::sizeWithAttributes(kChinese + "\n" + kChinese, withFont(font));
    EXPECT_NEAR(two.height, 2 * font->lineHeight(), 0.01);
    // About 560 for the forty characters; had the text been wrapped at some default width, this
    // would fall short.
    EXPECT_GT(two.width, 500);

    // Without the line-fragment origin the rect starts at the first baseline.
    Rect r = TextLayout::boundingRectWithSizeOptionsAttributes("中", {10, 10}, 0, withFont(font));
    // With options 0 the baseline lies at y = 0, so the top of the line is one ascender above it
    // and comes out negative.
    EXPECT_NEAR(r.origin.y, -font->ascender(), 0.01);
    EXPECT_NEAR(r.size.width, 14, 0.01);

    TextAttributes helvetica = withFont(Font::fontWithNameSize("Helvetica", 14));
    // Text without attributes is measured with the default font, so both sides must match exactly.
    // The next check holds as long as that font sets "abc" narrower than Helvetica at 14.
    EXPECT_EQ(TextLayout::sizeWithAttributes("abc", {}), TextLayout::sizeWithAttributes("abc", withFont(TextLayout::defaultFont())));
    EXPECT_LT(TextLayout::sizeWithAttributes("abc", {}).width, TextLayout::sizeWithAttributes("abc", helvetica).width);
}

// The cap and x heights a font tells are where the ink of "H" and "x" ends above the
// baseline, for the faces the app draws with; and they scale with the size.
TEST(TextLayout, CapAndXHeightsMeetTheInkOfTheirLetters) {
    for (const char* name : {".SystemFont-Regular", ".SystemFont-Bold", "Helvetica"}) {
        // At size 100 a pixel is one hundredth of an em, so a wrong cap or x height shows up as
        // several rows and not as a rounding error.
        auto font = Font::fontWithNameSize(name, 100);
        ASSERT_TRUE(font) << name;
        for (auto [letter, height] : {std::pair{"H", font->capHeight()}, std::pair{"x", font->xHeight()}}) {
            TextLayout t(AttributedString(letter, withFont(font)), box(0));
            Canvas canvas(200, 200);
            t.drawAtPoint(canvas.cr, {10, 10});
            // Finds the first row with ink from the top; -1 stays if the letter drew nothing, and
            // the assertion below then stops before the value is used.
            int top = -1;
            for (int y = 0; y < canvas.height() && top < 0; ++y)
                if (canvas.inkedIn(0, y, canvas.width(), y + 1) > 0) top = y;
            ASSERT_GE(top, 0) << name << " " << letter;
            // The text is drawn at y = 10, so its baseline lies one ascender below that.
            // Subtracting the top row gives the height of the ink.
            const double baseline = 10 + font->ascender();
            // The slack of 1.5 pixels takes in the rounding to whole rows and the soft edge of the
            // glyph.
            EXPECT_NEAR(baseline - top, height, 1.5) << name << " " << letter;
        }
        auto small = Font::fontWithNameSize(name, 17);
        // 17 / 100 = 0.17, so the metrics must scale in proportion, without rounding to whole
        // pixels.
        EXPECT_NEAR(small->capHeight(), font->capHeight() * 0.17, 1e-9) << name;
        EXPECT_NEAR(small->xHeight(), font->xHeight() * 0.17, 1e-9) << name;
        EXPECT_GT(font->capHeight(), font->xHeight()) << name;
    }
}

TEST(TextLayout, WrapsAtTheWidthAndGrowsWithLines) {
    auto font = Font::systemFontOfSize(15);
    AttributedString text(kChinese, withFont(font));
    unsigned fragment = StringDrawingUsesLineFragmentOrigin | StringDrawingUsesFontLeading;

    // A width of FLT_MAX keeps the whole paragraph on one line, which gives the starting count of
    // 1 for the widths below.
    Rect one = TextLayout::boundingRectWithSizeOptions(text, {FLT_MAX, 0}, fragment);
    EXPECT_NEAR(one.size.height, font->lineHeight(), 0.01);

    std::size_t previousLines = 1;
    // The widths must fall, because each has to give more lines than the one before. At 15 an
    // ideograph, 300 holds 20 of them, 200 holds 13, 117.5 holds 7 and 61 holds 4.
    for (Float width : {300.0, 200.0, 117.5, 61.0}) {
        TextLayout layout(text, box(width));
        std::size_t n = layout.numberOfLines();
        EXPECT_GT(n, previousLines) << width;
        previousLines = n;
        for (const TextLine& line : layout.lines()) EXPECT_LE(line.rect.size.width, width + 0.01) << width;
        Rect r = TextLayout::boundingRectWithSizeOptions(text, {width, 0}, fragment);
        // The static measuring call must agree with the layout object: n lines found there mean n
        // line heights here.
        EXPECT_NEAR(r.size.height, n * font->lineHeight(), 0.01) << width;
        EXPECT_LE(r.size.width, width + 0.01);
        // The platform's results are fractional; callers round up.
        Size up = TextLayout::ceilSize(r.size);
        EXPECT_EQ(up.width, std::ceil(r.size.width));
        EXPECT_GE(up.height, r.size.height);
        // A number equal to its own floor is whole.
        EXPECT_EQ(up.height, std::floor(up.height));
    }

    // Lines of a mixed text cover it exactly, in order.
    AttributedString mixed(kMixed, withFont(font));
    TextLayout layout(mixed, box(90));
    ASSERT_GT(layout.numberOfLines(), 2u);
    // Holds the index at which the coming line has to start. A gap or an overlap between two lines
    // fails inside the loop, and text lost at the end fails the check after it.
    std::size_t next = 0;
    Float y = 0;
    for (const TextLine& line : layout.lines()) {
        EXPECT_EQ(line.range.location, next);
        EXPECT_FALSE(startsInsidePair(mixed.utf16(), line.range.location));
        // Lines must stack downwards: the top of each may not lie above the bottom of the one
        // before, apart from 0.01 of rounding.
        EXPECT_GE(line.rect.origin.y, y - 0.01);
        y = line.rect.maxY();
        next = line.range.end();
    }
    EXPECT_EQ(next, mixed.length());
}

TEST(TextLayout, ParagraphStyleSpacingIndentsAndAlignment) {
    auto font = Font::systemFontOfSize(14);
    const Float lh = font->lineHeight();
    // Ten ideographs, a newline at index 10, then three more from index 11. At width 70 and size
    // 14 the lines hold 5, 5 and 3.
    auto styled = [&](ParagraphStyle ps) {
        TextAttributes a = withFont(font);
        a.paragraphStyle = ps;
        return AttributedString("一二三四五六七八九十\n一二三", a);
    };
    // Line spacing counts in the two gaps between three lines, the paragraph break included, hence
    // 2 * 4. Paragraph spacing counts once, as nothing follows the second paragraph. The minimum
    // and maximum heights replace the font's own on each line: 3 * 30 = 90 and 3 * 15 = 45.
    struct Case {
        const char* what;
        ParagraphStyle style;
        Float height;  // for 3 lines at width 70 (5 ideographs a line, 2 paragraphs)
    } cases[] = {
        {"plain", {}, 3 * lh},
        {"line spacing between lines", {.lineSpacing = 4}, 3 * lh + 2 * 4},
        {"paragraph spacing after a paragraph", {.paragraphSpacing = 10}, 3 * lh + 10},
        {"minimum line height", {.minimumLineHeight = 30}, 90},
        {"maximum line height", {.maximumLineHeight = 15}, 45},
    };
    for (const Case& c : cases) {
        TextLayout layout(styled(c.style), box(70));
        EXPECT_EQ(layout.numberOfLines(), 3u) << c.what;
        EXPECT_NEAR(layout.usedSize().height, c.height, 0.01) << c.what;
    }

    // A taller line keeps its text at the bottom.
    TextLayout tall(styled({.minimumLineHeight = 30}), box(70));
    // descender() is negative, so the baseline ends up at 30 less the depth below it, and all the
    // added height falls above the glyphs.
    EXPECT_NEAR(tall.lines()[0].origin.y, 30 + font->descender(), 0.01);

    // The first line has 84 - 28 = 56 left, room for 4 ideographs, and the next has 84 - 14 = 70,
    // room for 5. Character 4 therefore opens the second line.
    TextLayout indented(styled({.firstLineHeadIndent = 28, .headIndent = 14}), box(84));
    ASSERT_GE(indented.numberOfLines(), 3u);
    EXPECT_NEAR(indented.lines()[0].origin.x, 28, 0.01);
    EXPECT_NEAR(indented.lines()[0].rect.size.width, 56, 0.01);  // 4 of 10 fit after the indent
    EXPECT_NEAR(indented.lines()[1].origin.x, 14, 0.01);
    // Character rects follow the indent.
    EXPECT_NEAR(indented.boundingRectForCharacterRange({0, 1}).origin.x, 28, 0.01);
    EXPECT_NEAR(indented.boundingRectForCharacterRange({4, 1}).origin.x, 14, 0.01);

    // At 98 the first paragraph breaks 7 and 3, and the second is one line of 3 * 14 = 42. That
    // leaves 98 - 42 = 56 free: all of it before the text when right-aligned, half of it, 28, when
    // centred. Natural behaves as left for this text.
    for (auto [alignment, x] : {std::pair{TextAlignment::Left, 0.0}, {TextAlignment::Center, 28.0},
                                {TextAlignment::Right, 56.0}, {TextAlignment::Natural, 0.0}}) {
        TextLayout aligned(styled({.alignment = alignment}), box(98));
        EXPECT_NEAR(aligned.lines().back().origin.x, x, 0.01);  // "一二三" in 98
        // Index 11 is the first character after the newline, so its rect must start where the last
        // line does.
        EXPECT_NEAR(aligned.boundingRectForCharacterRange({11, 1}).origin.x, x, 0.01);
    }
}

TEST(TextLayout, KernAndBaselineOffset) {
    auto font = Font::systemFontOfSize(14);
    TextAttributes kerned = withFont(font);
    // Three characters have two gaps, so the width is 42 + 2 * 2 = 46; nothing is added after the
    // last character.
    kerned.kern = 2;
    // Spacing goes between the characters.
    EXPECT_NEAR(TextLayout::sizeWithAttributes("中文字", kerned).width, 42 + 2 * 2, 0.02);

    TextAttributes raised = withFont(font);
    raised.baselineOffset = 3;
    MutableAttributedString s("ab", withFont(font));
    // Raising "b" alone gives the two letters different attributes, which splits the line into two
    // runs.
    s.addAttributesRange(raised, {1, 1});
    TextLayout layout(s, box(0));
    auto runs = layout.runsOfLine(0);
    ASSERT_EQ(runs.size(), 2u);
    // y grows downwards, so the raised run has the smaller y, and the first less the second gives
    // +3.
    EXPECT_NEAR(runs[0].origin.y - runs[1].origin.y, 3, 0.01);
}

TEST(TextLayout, TruncatesTheLastVisibleLine) {
    auto font = Font::systemFontOfSize(14);
    TextAttributes tail = withFont(font);
    tail.paragraphStyle = ParagraphStyle{.lineBreakMode = LineBreakMode::TruncateTail};
    AttributedString text(kChinese, tail);

    TextLayout full(text, box(100));
    // The cases below cut to two or three lines, so they prove something only if the full text
    // needs more. With no limit set, TruncateTail by itself removes nothing.
    ASSERT_GT(full.totalNumberOfLines(), 3u);
    EXPECT_FALSE(full.isTruncated());

    TextLayout byLines(text, box(100, 0, 2));
    EXPECT_EQ(byLines.numberOfLines(), 2u);
    EXPECT_TRUE(byLines.isTruncated());
    EXPECT_FALSE(byLines.lines()[0].truncated);
    EXPECT_TRUE(byLines.lines()[1].truncated);
    // The ellipsis counts in the line's width and must fit the box too.
    EXPECT_LE(byLines.lines()[1].rect.size.width, 100.01);
    EXPECT_NEAR(byLines.usedSize().height, 2 * font->lineHeight(), 0.01);

    // By height: the lines that fit, the last one shortened.
    TextLayout byHeight(text, box(100, 3.5 * font->lineHeight()));
    // 3.5 line heights hold three whole lines; the half line is left out, not shown cut.
    EXPECT_EQ(byHeight.numberOfLines(), 3u);
    EXPECT_TRUE(byHeight.lines()[2].truncated);
    // A box lower than one line still shows the first.
    EXPECT_EQ(TextLayout(text, box(100, 5)).numberOfLines(), 1u);

    // Word wrapping cuts without an ellipsis, unless asked for one.
    AttributedString plain(kChinese, withFont(font));
    TextLayout cut(plain, box(100, 0, 2));
    // isTruncated() tells that text was left out, while a line's own truncated flag tells that it
    // got an ellipsis. Word wrapping sets the first without the second.
    EXPECT_TRUE(cut.isTruncated());
    EXPECT_FALSE(cut.lines()[1].truncated);
    TextContainer asked = box(100, 0, 2);
    asked.truncatesLastVisibleLine = true;
    EXPECT_TRUE(TextLayout(plain, asked).lines()[1].truncated);

    // Later paragraphs left out still earn an ellipsis on a short last line.
    AttributedString paragraphs("第一段\n第二段\n第三段", tail);
    // Each paragraph is 42 wide in a box of 200, so the width alone gives no cause for an
    // ellipsis; it comes from the third paragraph having no line.
    TextLayout two(paragraphs, box(200, 0, 2));
    ASSERT_EQ(two.numberOfLines(), 2u);
    EXPECT_TRUE(two.lines()[1].truncated);
    // Wider than its own three characters, so an ellipsis was added after them. The first line
    // keeps its bare 42.
    EXPECT_GT(two.lines()[1].rect.size.width, 3 * 14 + 1);
    EXPECT_NEAR(two.lines()[0].rect.size.width, 3 * 14, 0.01);
}

TEST(TextLayout, SingleLineTruncationKeepsTheChosenEnd) {
    auto font = Font::systemFontOfSize(14);
    const std::string text = "开始一二三四五六七八九十结束";
    // The text is 14 characters, 14 * 14 = 196 wide, and the box gives one line of 100, so about
    // half has to go in each mode.
    auto layoutWith = [&](LineBreakMode mode) {
        TextAttributes a = withFont(font);
        a.paragraphStyle = ParagraphStyle{.lineBreakMode = mode};
        return TextLayout(AttributedString(text, a), box(100, 0, 1));
    };
    const std::size_t last = 13;
    TextLayout head = layoutWith(LineBreakMode::TruncateHead);
    TextLayout middle = layoutWith(LineBreakMode::TruncateMiddle);
    TextLayout tail = layoutWith(LineBreakMode::TruncateTail);
    for (TextLayout* l : {&head, &middle, &tail}) {
        ASSERT_EQ(l->numberOfLines(), 1u);
        EXPECT_TRUE(l->lines()[0].truncated);
        EXPECT_LE(l->usedSize().width, 100.01);
    }
    // One pixel inside the right edge, to hit the last glyph and not the space beyond it. The
    // index must refer to the source text, so 13 comes back although characters before it are
    // hidden.
    Float right = head.lines()[0].rect.maxX() - 1;
    EXPECT_EQ(head.characterIndexAtPoint({right, 5}), last);
    EXPECT_EQ(tail.characterIndexAtPoint({1, 5}), 0u);
    EXPECT_EQ(middle.characterIndexAtPoint({1, 5}), 0u);
    EXPECT_EQ(middle.characterIndexAtPoint({middle.lines()[0].rect.maxX() - 1, 5}), last);

    // Clipping a single line does not wrap it.
    TextLayout clip = layoutWith(LineBreakMode::Clip);
    EXPECT_EQ(clip.numberOfLines(), 1u);
    // The used width is the full 196 and runs past the box of 100: clipping is left out of the
    // measured size.
    EXPECT_NEAR(clip.usedSize().width, 14 * 14, 0.01);
    // Word wrap on one line shows what fits on it.
    TextLayout word = layoutWith(LineBreakMode::WordWrap);
    EXPECT_EQ(word.numberOfLines(), 1u);
    EXPECT_FALSE(word.lines()[0].truncated);
    // Seven ideographs fit, 7 * 14 = 98.
    EXPECT_LE(word.usedSize().width, 100);
}

TEST(TextLayout, InlineObjectsTakeTheirOwnBox) {
    auto font = Font::systemFontOfSize(14);
    const Float lh = font->lineHeight();
    auto big = face(40, 32, 8);
    // U+FFFC holds the object's place in the text as a single unit, and the attachment attribute
    // set on index 1 turns it into a box.
    MutableAttributedString s("看\uFFFC好", withFont(font));
    TextAttributes obj;
    obj.attachment = big;
    s.addAttributesRange(obj, {1, 1});

    TextLayout layout(s, box(0));
    ASSERT_EQ(layout.numberOfLines(), 1u);
    const TextLine& line = layout.lines()[0];
    EXPECT_NEAR(layout.usedSize().width, 14 + 40 + 14, 0.01);
    // The object reaches higher above the baseline than the font, so it sets the line's ascent.
    // The depth below is the greater of the object's 8 and the font's own.
    EXPECT_NEAR(line.ascent, 32, 0.01);
    EXPECT_NEAR(line.rect.size.height, 32 + std::max<Float>(8, -font->descender()), 0.01);
    EXPECT_GT(line.rect.size.height, lh);

    bool found = false;
    for (const TextRun& run : layout.runsOfLine(0)) {
        if (!run.attributes.attachment) continue;
        found = true;
        EXPECT_EQ(run.range, (TextRange{1, 1}));
        EXPECT_NEAR(run.rect.origin.x, 14, 0.01);
        EXPECT_NEAR(run.rect.size.width, 40, 0.01);
        EXPECT_NEAR(run.rect.size.height, 40, 0.01);
        // The top of the box is its ascent above the baseline.
        EXPECT_NEAR(run.rect.origin.y, line.origin.y - 32, 0.01);
    }
    // Without this the loop would pass even if no run carried the attachment.
    EXPECT_TRUE(found);
    // x = 30 lies within the object, which spans 14 to 54, and 10 above the baseline is inside its
    // height.
    EXPECT_EQ(layout.characterIndexAtPoint({30, line.origin.y - 10}), 1u);

    // A small face in a line of text leaves the line's height alone; the drawing hook
    // gets the face's box.
    auto small = face(lh, font->ascender() - 1, -font->descender() - 1);
    std::vector<Rect> drawnAt;
    // Records the box it is given and fills it, so that both the call and the ink can be checked.
    // It holds drawnAt by reference, so that vector has to outlive the drawing.
    small->draw = [&](cairo_t* cr, const Rect& r) {
        drawnAt.push_back(r);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_fill(cr);
    };
    MutableAttributedString chat("好的\uFFFC", withFont(font));
    TextAttributes smallObj;
    smallObj.attachment = small;
    chat.addAttributesRange(smallObj, {2, 1});
    TextLayout chatLayout(chat, box(0));
    EXPECT_LE(chatLayout.usedSize().height, lh + 0.01);
    // Two ideographs, 2 * 14 = 28, and then the face, which is as wide as a line is high.
    EXPECT_NEAR(chatLayout.usedSize().width, 28 + lh, 0.01);
    Canvas canvas(80, 40);
    chatLayout.drawAtPoint(canvas.cr, {5, 5});
    ASSERT_EQ(drawnAt.size(), 1u);
    // The hook gets canvas coordinates: the drawing point at 5 plus the 28 of text before the
    // face.
    EXPECT_NEAR(drawnAt[0].origin.x, 5 + 28, 0.01);
    EXPECT_TRUE(canvas.inked(static_cast<int>(drawnAt[0].midX()), static_cast<int>(drawnAt[0].midY())));
}

TEST(TextLayout, LineAndRunRangesCountUTF16WithSurrogatePairs) {
    auto font = Font::systemFontOfSize(14);
    std::string text;
    for (int i = 0; i < 12; ++i) text += "好😀";
    AttributedString s(text, withFont(font));
    // Each round adds one unit for the ideograph and two for the emoji: 12 * 3 = 36.
    ASSERT_EQ(s.length(), 36u);
    TextLayout layout(s, box(80));
    ASSERT_GT(layout.numberOfLines(), 1u);
    std::size_t next = 0;
    for (const TextLine& line : layout.lines()) {
        EXPECT_EQ(line.range.location, next);
        EXPECT_FALSE(startsInsidePair(s.utf16(), line.range.location));
        next = line.range.end();
    }
    EXPECT_EQ(next, 36u);

    std::size_t covered = 0;
    // Runs may neither begin nor end in the middle of a pair, and their lengths must add up to the
    // whole text. A failed ASSERT inside leaves just this callback, not the test.
    layout.enumerateRunsUsingBlock([&](const TextRun& run, bool&) {
        EXPECT_FALSE(startsInsidePair(s.utf16(), run.range.location));
        EXPECT_FALSE(startsInsidePair(s.utf16(), run.range.end()));
        ASSERT_TRUE(run.attributes.font);  // defaults are filled in
        covered += run.range.length;
    });
    EXPECT_EQ(covered, 36u);

    // Hitting the emoji gives the index of its first unit.
    Rect emoji = layout.boundingRectForCharacterRange({1, 2});
    // Units 1 and 2 are the first emoji, after the ideograph at 0. Unit 2 alone is its second
    // half, and must give the same rect.
    EXPECT_GT(emoji.size.width, 5);
    EXPECT_EQ(layout.characterIndexAtPoint({emoji.midX(), emoji.midY()}), 1u);
    // A range cutting the pair is widened to it.
    EXPECT_EQ(layout.boundingRectForCharacterRange({2, 1}), emoji);
}

TEST(TextLayout, LinkRectsAndHitTesting) {
    auto font = Font::systemFontOfSize(14);
    const std::string before = "请打开链接 ";
    const std::string link = "http://example.com/homework";
    MutableAttributedString s(before + link + " 查看作业", withFont(font));
    // Five ideographs and a space put the link at index 6, and its address is 27 characters long.
    // Change either string and this range has to follow.
    TextRange linkRange{6, 27};
    TextAttributes linkAttr;
    linkAttr.link = link;
    s.addAttributesRange(linkAttr, linkRange);

    // Wide enough for one line: one rect, and its middle hits the link.
    TextLayout wide(s, box(0));
    auto rects = wide.rectsForCharacterRange(linkRange);
    ASSERT_EQ(rects.size(), 1u);
    auto hit = wide.characterIndexAtPoint({rects[0].midX(), rects[0].midY()});
    // Stops here if nothing was hit, since the result is an optional that the next lines
    // dereference.
    ASSERT_TRUE(hit);
    EXPECT_TRUE(linkRange.location <= *hit && *hit < linkRange.end());
    EXPECT_EQ(s.attributesAtIndexEffectiveRange(*hit).link, link);
    // The link starts after five ideographs, 70 wide, and one space.
    EXPECT_NEAR(rects[0].origin.x, 14 * 5 + TextLayout::sizeWithFont(" ", font).width, 0.01);

    // Narrow: the link breaks over lines; one rect per line, each inside its line.
    TextLayout narrow(s, box(120));
    auto parts = narrow.rectsForCharacterRange(linkRange);
    ASSERT_GE(parts.size(), 2u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto idx = narrow.characterIndexAtPoint({parts[i].midX(), parts[i].midY()});
        ASSERT_TRUE(idx) << i;
        EXPECT_TRUE(linkRange.location <= *idx && *idx < linkRange.end()) << i;
        if (i > 0) {
            // The parts come in line order from top to bottom, with no two on the same line.
            EXPECT_GT(parts[i].origin.y, parts[i - 1].origin.y);
        }
    }
    // Outside the text: no character.
    EXPECT_EQ(narrow.characterIndexAtPoint({-1, 2}), std::nullopt);
    EXPECT_EQ(narrow.characterIndexAtPoint({5, narrow.usedSize().height + 1}), std::nullopt);
    const TextLine& last = narrow.lines().back();
    // Two pixels past the end of the last line is a miss even where the box goes on, so hits
    // follow the text and not the container.
    EXPECT_EQ(narrow.characterIndexAtPoint({last.rect.maxX() + 2, last.rect.midY()}), std::nullopt);
    EXPECT_TRUE(narrow.rectsForCharacterRange({3, 0}).empty());
}

TEST(TextLayout, DrawsColouredTextInsideItsBox) {
    auto font = Font::systemFontOfSize(16);
    MutableAttributedString s(kMixed, withFont(font));
    TextAttributes red;
    red.foregroundColor = Color::red();
    // "Hello " fills units 0 to 5, so the two ideographs are at 6 and 7.
    s.addAttributesRange(red, {6, 2});  // 世界
    TextLayout layout(s, box(150));
    Canvas canvas(200, 200);
    layout.drawAtPoint(canvas.cr, {20, 30});
    Size used = layout.usedSize();
    EXPECT_GT(canvas.inkedIn(20, 30, 20 + int(used.width) + 1, 30 + int(used.height) + 1), 200);
    // Nothing may be drawn above, left of or below the text's box at (20, 30). Two pixels next to
    // it are left unchecked, as soft glyph edges may spill a little.
    EXPECT_EQ(canvas.inkedIn(0, 0, 200, 28), 0);
    EXPECT_EQ(canvas.inkedIn(0, 0, 18, 200), 0);
    EXPECT_EQ(canvas.inkedIn(0, 32 + int(used.height), 200, 200), 0);

    // The red run is red; the rest is the default black.
    Rect world = layout.boundingRectForCharacterRange({6, 2}).offsetBy(20, 30);
    // The pixels are read straight from the surface below, without inked(), so the flush has to be
    // done here.
    cairo_surface_flush(canvas.surface);
    int reddish = 0, dark = 0;
    for (int y = int(world.minY()); y < int(world.maxY()); ++y)
        for (int x = int(world.minX()); x < int(world.maxX()); ++x) {
            // The stride is in bytes, so the row offset is added before the cast, and x then
            // counts whole pixels.
            std::uint32_t px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(canvas.surface) +
                                                                 y * cairo_image_surface_get_stride(canvas.surface))[x];
            int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF;
            // Soft edges blend red with white and give middling values, which land in neither
            // count; the limits catch clearly red and clearly dark pixels.
            if (r > 200 && g < 100) ++reddish;
            if (r < 60 && g < 60) ++dark;
        }
    EXPECT_GT(reddish, 10);
    EXPECT_EQ(dark, 0);
}

TEST(TextLayout, DecorationsReachTheDrawingButNotTheSize) {
    auto font = Font::systemFontOfSize(20);
    AttributedString plain("下划线", withFont(font));
    TextLayout base(plain, box(0));
    Canvas plainCanvas(80, 40);
    base.drawAtPoint(plainCanvas.cr, {0, 0});
    // The text is drawn at (0, 0), so a y in the layout is also a row of the canvas.
    const int baseline = static_cast<int>(std::lround(base.lines()[0].origin.y));
    // A strikethrough is looked for half an x height above the baseline.
    const int middle = static_cast<int>(base.lines()[0].origin.y - font->xHeight() / 2);

    struct Case {
        const char* what;
        TextAttributes extra;
        int row;  // a row that gains ink
    } cases[] = {
        {"underline", {.underlineStyle = UnderlineStyle::Single}, baseline + 2},
        {"strikethrough", {.strikethroughStyle = UnderlineStyle::Single}, middle},
        {"background", {.backgroundColor = Color::yellow()}, 1},
    };
    for (const Case& c : cases) {
        MutableAttributedString s = plain;
        s.addAttributesRange(c.extra, {0, s.length()});
        TextLayout layout(s, box(0));
        // Exact equality: a decoration may not change the size by even a fraction.
        EXPECT_EQ(layout.usedSize(), base.usedSize()) << c.what;
        Canvas canvas(80, 40);
        layout.drawAtPoint(canvas.cr, {0, 0});
        int before = 0, after = 0;
        // Looks at three rows, as the line may land one off the expected row. They span 60
        // columns, the width of three characters at 20, so a gain over 30 means more than half of
        // one row was newly inked.
        for (int row = c.row - 1; row <= c.row + 1; ++row) {
            before += plainCanvas.inkedIn(0, row, 60, row + 1);
            after += canvas.inkedIn(0, row, 60, row + 1);
        }
        EXPECT_GT(after, before + 30) << c.what;
    }
}

TEST(TextLayout, MeasuresTheSameOnAnotherThread) {
    auto font = Font::systemFontOfSize(14);
    AttributedString text(kMixed, withFont(font));
    Size here = TextLayout(text, box(120)).usedSize();
    Size there;
    // The worker writes `there`, and the main thread reads it after join(), so the two never touch
    // it at once.
    std::thread worker([&] { there = TextLayout(text, box(120)).usedSize(); });
    worker.join();
    EXPECT_EQ(here, there);
}

TEST(TextLayout, WordAndCharacterWrapping) {
    auto font = Font::fontWithNameSize("Helvetica", 14);
    // Room for "ab cd" plus half a pixel against rounding, too little for a sixth letter.
    const Float width = TextLayout::sizeWithFont("ab cd", font).width + 0.5;
    // The space where a line breaks stays in that line's range, so word wrapping gives 3 and not
    // 2. TruncateTail with no line limit breaks at words as well.
    struct Case {
        LineBreakMode mode;
        std::size_t firstLine;  // UTF-16 units on the first line
    } cases[] = {
        {LineBreakMode::WordWrap, 3},  // "ab " then "cdefgh"
        {LineBreakMode::CharWrap, 5},  // "ab cd" then "efgh"
        {LineBreakMode::TruncateTail, 3},
    };
    for (const Case& c : cases) {
        TextAttributes a = withFont(font);
        a.paragraphStyle = ParagraphStyle{.lineBreakMode = c.mode};
        TextLayout layout(AttributedString("ab cdefgh", a), box(width));
        ASSERT_GE(layout.numberOfLines(), 2u);
        EXPECT_EQ(layout.lines()[0].range, (TextRange{0, c.firstLine})) << static_cast<int>(c.mode);
    }
    // A word longer than the line still breaks.
    TextLayout longWord(AttributedString("abcdefghijklmnop", withFont(font)), box(width));
    // With no space to break at, the word must be split between letters, and no piece may stick
    // out past the width.
    EXPECT_GT(longWord.numberOfLines(), 1u);
    for (const TextLine& l : longWord.lines()) EXPECT_LE(l.rect.size.width, width);
}
