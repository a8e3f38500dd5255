/*
 * Checks how fonts are looked up, measured and drawn, also from several threads. The first tests
 * compare names, weights and metrics of fonts made by size or by name. Later ones run textOutcome
 * through onNewThread, which turns text into numbers and pixels that can be compared exactly. A
 * new thread matters there, because the preparation under test belongs to the calling thread and
 * would otherwise carry over from one run to the next.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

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
    // Metrics grow in proportion to the size and are not rounded to whole pixels: 28 is twice 14,
    // so the figures double.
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
    // The font keeps the name it was asked for, while the family is the installed substitute. Bold
    // and Semibold count as bold; Light, Regular and Medium do not.
    for (const Case& c : cases) {
        auto f = Font::fontWithNameSize(c.name, 15);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->fontName(), c.name);
        EXPECT_EQ(f->familyName(), c.family) << c.name;
        EXPECT_EQ(f->isBold(), c.bold) << c.name;
        EXPECT_EQ(f->pointSize(), 15);
    }
    // A name without a match gives null and not a default face, so callers have to check the
    // result.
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
    // A greater width shows that the bold face was really used for measuring, and is not just a
    // flag on the font.
    EXPECT_GT(b.width, r.width);
    EXPECT_FALSE(sameFont(regular, bold));
}

namespace {

// What a thread's text comes out as: sizes and drawn pixels of a mixed text in the prepared
// faces, a face left out of the preparation and a Latin face, measured afresh.
struct TextOutcome {
    std::vector<Float> numbers;
    std::vector<std::uint32_t> pixels;
    // Floats and pixels are compared exactly, so even a difference in rounding or edge smoothing
    // is a mismatch.
    bool operator==(const TextOutcome&) const = default;
};

TextOutcome textOutcome() {
    // Without this, a size kept from an earlier run could be returned and hide a difference.
    TextLayout::clearMeasureCache();
    TextOutcome out;
    const std::string text = "登录 Sign in 2026 验证码";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 260, 120);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Each font's text starts two points below the one before, so the faces do not draw over each
    // other.
    Float y = 2;
    for (const auto& font : {Font::systemFontOfSize(17), Font::boldSystemFontOfSize(17), Font::systemFontOfSize(15),
                             Font::fontWithNameSize("Helvetica", 12)}) {
        TextAttributes attributes;
        attributes.font = font;
        Size size = TextLayout::sizeWithAttributes(text, attributes);
        out.numbers.insert(out.numbers.end(), {size.width, size.height, font->ascender(), font->descender(),
                                               font->leading(), font->capHeight(), font->xHeight()});
        TextContainer box;
        TextLayout layout(AttributedString(text, attributes), box);
        layout.drawAtPoint(cr, {2, y});
        y += size.height + 2;
    }
    // Cairo needs a flush before its pixel memory is read directly. Rows are reached through the
    // stride, which is in bytes, and the pixels are copied out before the surface is destroyed.
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < 120; ++row)
        for (int x = 0; x < 260; ++x)
            out.pixels.push_back(*reinterpret_cast<const std::uint32_t*>(data + row * stride + x * 4));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// Joins before returning, so the locals captured by reference outlive the thread and the result is
// complete.
template <typename F>
TextOutcome onNewThread(F&& run) {
    TextOutcome out;
    std::thread([&] { out = run(); }).join();
    return out;
}

}  // namespace

TEST(Font, APreparedContextMeasuresAndDrawsAsAFreshOne) {
    // The baseline comes from a thread that prepares nothing; both later runs are held against it.
    const TextOutcome fresh = onNewThread([] { return textOutcome(); });
    ASSERT_FALSE(fresh.numbers.empty());

    // Unknown names and sizes that are not sizes are passed over.
    const std::vector<std::pair<std::string, Float>> faces = {
        {".SystemFont-Regular", 17}, {".SystemFont-Bold", 17}, {"NoSuchFont", 17}, {".SystemFont-Regular", 0}};
    // Taken while the worker may still be loading: the rest loads on use.
    EXPECT_EQ(onNewThread([&] {
                  Font::prepareContextForThisThread(faces);
                  return textOutcome();
              }),
              fresh);
    // A thread that already has its context keeps it, and a second ask changes nothing.
    EXPECT_EQ(onNewThread([&] {
                  TextOutcome first = textOutcome();
                  Font::prepareContextForThisThread(faces);
                  Font::prepareContextForThisThread(faces);
                  // Compared inside the thread, where the context lives; first is then held
                  // against the baseline as well.
                  EXPECT_EQ(textOutcome(), first);
                  return first;
              }),
              fresh);
}

TEST(Font, MetricsReadFromManyThreadsAtOnceAgree) {
    auto font = Font::systemFontOfSize(19);
    std::vector<std::vector<Float>> seen(4);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&font, &s] {
            // s refers to an element of seen, which has its full length before a thread starts.
            // The reference therefore stays valid, and each thread writes a vector of its own.
            s = {font->ascender(), font->descender(), font->leading(), font->capHeight(), font->xHeight()};
        });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen.front());
    // Agreement alone would also hold if the threads had all read zeros.
    EXPECT_GT(seen.front()[0], 0);
}
