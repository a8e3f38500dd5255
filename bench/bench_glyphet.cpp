// links: PublicUIClass Base RVUtils PlatformUI PlatformFoundation kvr::pango
// Sizing and drawing chat lines of the chat label (faces and links), as a chat list does on
// every reload. The anchor is a bare Pango measure of the same line; the cached measure
// reports its ratio to it ("vs_pango").

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/TextLayout.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "anchor.h"

namespace {

std::vector<std::string> chatLines(std::size_t count) {
    const char* sentences[] = {
        "老师好[笑]，我已经完成了今天的作业",
        "请大家打开课本第二十页<f012>看第三题 http://example.com/hw",
        "Good job! [赞]这道题的思路非常清楚 @小明",
        "我没听懂这一步，可以再讲一遍吗？[疑问] mail t@example.com",
        "下课以后记得复习<f058>，明天见",
    };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(std::string(sentences[i % 5]) + " #" + std::to_string(i));
    return out;
}

constexpr double kWidth = 240;

// Pango alone: the line's layout at the width with the label's wrapping and spacing.
double barePangoHeight(const std::string& text, const ui::FontPtr& font) {
    PangoLayout* layout = pango_layout_new(ui::Font::pangoContext());
    pango_layout_set_font_description(layout, font->pangoFontDescription());
    pango_layout_set_text(layout, text.data(), int(text.size()));
    pango_layout_set_width(layout, int(kWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    pango_layout_set_spacing(layout, 4 * PANGO_SCALE);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.height / double(PANGO_SCALE);
}

double measureAll(const std::vector<std::string>& lines, const ui::FontPtr& font) {
    double total = 0;
    for (const auto& line : lines)
        total += kvr::Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(kWidth, line, font,
                                                                                           kvr::kLineSpacing, {})
                     .height;
    return total;
}

void BM_GlyphetMeasureLinesCold(benchmark::State& state) {
    auto lines = chatLines(1000);
    auto font = ui::Font::systemFontOfSize(14);
    for (auto _ : state) {
        kvr::Glyphet::clearSizeCache();
        ui::TextLayout::clearMeasureCache();
        benchmark::DoNotOptimize(measureAll(lines, font));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_GlyphetMeasureLinesCold)->Unit(benchmark::kMillisecond);

// The 1,000 lines again, every one measured before: the per-line ratio to bare Pango.
void BM_GlyphetMeasureLinesCached(benchmark::State& state) {
    auto lines = chatLines(1000);
    auto font = ui::Font::systemFontOfSize(14);
    double anchor = bench::nanosPerCall([&] {
        double total = 0;
        for (const auto& line : lines) total += barePangoHeight(line, font);
        benchmark::DoNotOptimize(total);
    });
    measureAll(lines, font);
    bench::loopWithRatio(state, "vs_pango", anchor, [&] { benchmark::DoNotOptimize(measureAll(lines, font)); });
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_GlyphetMeasureLinesCached)->UseManualTime()->Unit(benchmark::kMillisecond);

// A chat label at the chat width and a bitmap to draw it into.
struct LabelDrawing {
    LabelDrawing(const ui::FontPtr& font, double scale)
        : ctx(ui::GraphicsContext::createBitmap({kWidth, 200}, scale)),
          scope(*ctx),
          label(kvr::Glyphet::create({0, 0, kWidth, 100})) {
        label->setFont(font);
    }
    // Sets the line, gives the label its measured size and draws it.
    void draw(const std::string& line) {
        label->setText(line);
        ui::Size s = label->preferredSizeWithMaxWidth(kWidth);
        label->setFrame({0, 0, kWidth, s.height});
        label->drawRect(*ctx, label->bounds());
    }
    std::unique_ptr<ui::GraphicsContext> ctx;
    ui::GraphicsContextScope scope;
    std::shared_ptr<kvr::Glyphet> label;
};

// Setting and drawing each line in a label of its measured size.
void BM_GlyphetLayOutAndDrawLines(benchmark::State& state) {
    auto lines = chatLines(1000);
    LabelDrawing drawing(ui::Font::systemFontOfSize(14), 2);
    for (auto _ : state)
        for (const auto& line : lines) drawing.draw(line);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_GlyphetLayOutAndDrawLines)->Unit(benchmark::kMillisecond);

// One received line of nothing but faces ("<f001>" repeated: 600 is a 3.6 KB line), set,
// measured and drawn from cold caches, as the floating chat line does with it. The time per
// face stays flat as the line grows: the work is linear in its length.
void BM_GlyphetFaceLineCold(benchmark::State& state) {
    const auto faces = static_cast<std::size_t>(state.range(0));
    std::string line;
    for (std::size_t i = 0; i < faces; ++i) line += "<f001>";
    auto font = ui::Font::systemFontOfSize(14);
    LabelDrawing drawing(font, 1);
    for (auto _ : state) {
        kvr::Glyphet::clearSizeCache();
        ui::TextLayout::clearMeasureCache();
        benchmark::DoNotOptimize(kvr::Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
            kWidth, line, font, kvr::kLineSpacing, {}));
        drawing.draw(line);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(faces));
}
BENCHMARK(BM_GlyphetFaceLineCold)->Arg(150)->Arg(600)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
