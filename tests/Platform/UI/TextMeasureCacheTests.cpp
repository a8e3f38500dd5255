/*
 * Checks that remembered text sizes never differ from freshly measured ones. An Input describes
 * one text and container; its measure() gathers sizes and line counts through several calls into a
 * Measured that can be compared whole. The tests fill the cache, change something or start
 * threads, and compare with what a measure after TextLayout::clearMeasureCache() gives. That cache
 * outlives a single layout, so where a test needs a fresh result it has to clear it first. The
 * last test works on a small TextMeasureCache of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TextMeasureCache.h"

using namespace ui;

namespace {

// The two U+FFFC units are where Input::string() puts the picture.
const std::string kLine = "老师好，我已经完成了今天的作业\uFFFC请大家打开课本第二十页看第三题\uFFFC再见";

// The defaulted comparison covers every field and is exact, so a cached size may not be off by
// even a rounding error.
struct Measured {
    Size used, unwrapped;
    std::size_t lines = 0, total = 0;
    bool truncated = false;
    Rect rect;
    bool operator==(const Measured&) const = default;
};

struct Input {
    std::string text = kLine;
    FontPtr font = Font::systemFontOfSize(14);
    ParagraphStyle style{.lineSpacing = 4, .lineBreakMode = LineBreakMode::CharWrap};
    // The initialiser runs for each Input that is default-made, so changing one's picture leaves
    // another's alone. A copied Input would share it.
    std::shared_ptr<TextAttachment> face = [] {
        auto f = std::make_shared<TextAttachment>();
        f->width = 18, f->ascent = 14, f->descent = 4;
        return f;
    }();
    std::optional<Float> kern, rise;
    TextContainer container = [] {
        TextContainer c;
        c.size = {200, 0};
        return c;
    }();
    unsigned options = StringDrawingUsesLineFragmentOrigin;

    // Builds the string anew from the current fields, so a change made to an Input counts from the
    // next call. Text without U+FFFC simply gets no picture.
    AttributedString string() const {
        TextAttributes base;
        base.font = font;
        base.paragraphStyle = style;
        base.kern = kern;
        base.baselineOffset = rise;
        MutableAttributedString s(text, base);
        TextAttributes pic;
        pic.attachment = face;
        const std::u16string& u = s.utf16();
        for (std::size_t p = 0; p < u.size(); ++p)
            if (u[p] == 0xFFFC) s.addAttributesRange(pic, {p, 1});
        return s;
    }
    // Measures three ways: in the container, in the same container with width 0 so nothing wraps,
    // and through the static call. The values returned must stay in the order of Measured's
    // fields.
    Measured measure() const {
        AttributedString s = string();
        TextLayout layout(s, container);
        TextContainer oneLine = container;
        oneLine.size.width = 0;
        return {layout.usedSize(), TextLayout(s, oneLine).usedSize(), layout.numberOfLines(), layout.totalNumberOfLines(), layout.isTruncated(),
                TextLayout::boundingRectWithSizeOptions(s, container.size, options)};
    }
};

// Each change of what decides a size, measured after the unchanged text filled the
// cache, must give what a fresh measure gives, never the unchanged text's size.
TEST(TextMeasureCache, EveryChangeThatMovesTheSizeIsMeasuredAnew) {
    struct Case {
        const char* name;
        std::function<void(Input&)> change;
        // Runs on both the unchanged and the changed input, so the two differ in `change` alone.
        std::function<void(Input&)> prepare = [](Input&) {};  // of both sides
    };
    auto latin = [](Input& in) {
        in.font = Font::fontWithNameSize("Helvetica", 14);
        in.text = "Homework is due on Friday, and the quiz is on Monday next week.";
    };
    const std::vector<Case> cases = {
        {"text", [](Input& in) { in.text += "，明天见"; }},
        {"font size", [](Input& in) { in.font = in.font->fontWithSize(18); }},
        {"font weight", [](Input& in) { in.font = Font::fontWithNameSize("Helvetica-Bold", 14); }, latin},
        {"line spacing", [](Input& in) { in.style.lineSpacing = 12; }},
        {"head indent", [](Input& in) { in.style.firstLineHeadIndent = 40; }},
        {"picture width, same object", [](Input& in) { in.face->width = 60; }},
        {"picture height", [](Input& in) { in.face->ascent = 40; }},
        {"kern", [](Input& in) { in.kern = 3; }},
        {"baseline offset", [](Input& in) { in.rise = 6; }},
        {"width", [](Input& in) { in.container.size.width = 120; }},
        {"line limit", [](Input& in) { in.container.numberOfLines = 1; }},
        {"height limit", [](Input& in) { in.container.size.height = 20; }},
        {"single line", [](Input& in) {
             // Set in both places because measure() uses both: the layouts read the container,
             // while the static call gets just its size and the options.
             in.container.singleLine = true;
             in.options = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout::clearMeasureCache();
        Input base;
        c.prepare(base);
        Measured before = base.measure();
        EXPECT_EQ(base.measure(), before);  // a hit gives the same

        Input changed;
        c.prepare(changed);
        c.change(changed);
        // Measured while the unchanged input's sizes are still in the cache; a key that missed
        // this change would bring those back.
        Measured cached = changed.measure();
        TextLayout::clearMeasureCache();
        Measured fresh = changed.measure();
        EXPECT_EQ(cached, fresh);
        // Proves that the change does move the size. Without it, a change with no effect would
        // pass the check above and show nothing.
        EXPECT_NE(fresh, before);
    }
}

// A font the text lacks comes from the container's defaults, which count too.
TEST(TextMeasureCache, ContainerDefaultsCount) {
    AttributedString plain(kLine);
    TextContainer small, large;
    small.size = large.size = {200, 0};
    small.defaults.font = Font::systemFontOfSize(12);
    large.defaults.font = Font::systemFontOfSize(20);
    // The same text and width are measured with the small font and then the large one, so a key
    // without the defaults would give `b` the size of `a`. The measure after clearing settles
    // which is right.
    Size a = TextLayout(plain, small).usedSize();
    Size b = TextLayout(plain, large).usedSize();
    TextLayout::clearMeasureCache();
    EXPECT_EQ(TextLayout(plain, large).usedSize(), b);
    EXPECT_GT(b.height, a.height);
}

// Sizes from the cache and the lines laid out later agree.
TEST(TextMeasureCache, ALayoutSizedFromTheCacheStillLaysOut) {
    Input in;
    Measured m = in.measure();
    TextLayout layout(in.string(), in.container);
    EXPECT_EQ(layout.usedSize(), m.used);
    ASSERT_EQ(layout.lines().size(), m.lines);
    // The bottom of the last line laid out must be the very height that was remembered.
    EXPECT_DOUBLE_EQ(layout.lines().back().rect.maxY(), m.used.height);
    EXPECT_FALSE(layout.runsOfLine(0).empty());
}

TEST(TextMeasureCache, ThreadsMeasuringAtOnceGetTheSameSizes) {
    std::vector<Input> inputs(6);
    // Widths run from 120 to 220 in steps of 20, so the six inputs need six separate entries.
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i].container.size.width = 120 + 20 * Float(i);
    std::vector<Measured> expected;
    for (auto& in : inputs) expected.push_back(in.measure());
    // Emptied so that the threads start without entries and fill the cache while others read it.
    TextLayout::clearMeasureCache();
    // Sized before any thread starts, and each thread adds to its own list alone, so the test
    // itself needs no lock.
    std::vector<std::vector<Measured>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (auto& in : inputs) seen[t].push_back(in.measure());
        });
    for (auto& th : threads) th.join();
    // Each list holds three rounds of six, so entry 7 belongs to input 7 % 6 = 1.
    for (auto& list : seen)
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], expected[i % inputs.size()]) << i;
}

TEST(TextMeasureCache, KeepsTheMostRecentlyUsedWithinItsBound) {
    TextMeasureCache cache(2);
    TextMeasure one, two, three;
    // The line counts serve as labels that tell which entry comes back.
    one.lines = 1, two.lines = 2, three.lines = 3;
    cache.insert("a", one);
    cache.insert("b", two);
    // A find counts as a use. It moves "a" ahead of "b", so the insert of "c" into a cache bounded
    // at 2 drops "b".
    ASSERT_TRUE(cache.find("a"));  // b is now the oldest
    cache.insert("c", three);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.find("b"));
    EXPECT_EQ(cache.find("a")->lines, 1u);
    EXPECT_EQ(cache.find("c")->lines, 3u);
    cache.insert("c", one);  // a new size for a key replaces the old
    EXPECT_EQ(cache.find("c")->lines, 1u);
}

}  // namespace
