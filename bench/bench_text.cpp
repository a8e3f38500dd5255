// links: PlatformUI PlatformFoundation kvr::pango
// Measuring chat lines with inline face pictures, as a chat list sizes its rows. The
// anchor is a bare Pango measure of one line (layout, attributes, extents); measuring
// that line again reports its ratio to the anchor ("vs_pango").

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextLayout.h"
#include "anchor.h"

namespace {

// Line i starts with sentence i % 5 and gains i % 3 + 1 more, each after a U+FFFC that stands for
// a face. For i = 4 that is sentence 4, face, sentence 4, face, sentence 0. Texts repeat every 15
// lines, so 1000 lines hold 15 different ones.
std::vector<ui::AttributedString> chatLines(std::size_t count) {
    const char* sentences[] = {
        "老师好，我已经完成了今天的作业",
        "请大家打开课本第二十页，看第三题 http://example.com/hw",
        "Good job! 这道题的思路非常清楚",
        "我没听懂这一步，可以再讲一遍吗？",
        "下课以后记得复习，明天见",
    };
    auto font = ui::Font::systemFontOfSize(14);
    // One attachment serves all the lines. Its descent is a quarter of 0.8 of the width, so ascent
    // and descent add up to the width and the picture is square: a line height of 20 gives 16
    // above the baseline and 4 below.
    auto face = std::make_shared<ui::TextAttachment>();
    face->width = font->lineHeight();
    face->ascent = face->width * 0.8;
    face->descent = face->ascent * 0.25;
    ui::TextAttributes base;
    base.font = font;
    base.paragraphStyle = ui::ParagraphStyle{.lineSpacing = 4, .lineBreakMode = ui::LineBreakMode::CharWrap};
    ui::TextAttributes faceAttr;
    faceAttr.attachment = face;

    std::vector<ui::AttributedString> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = sentences[i % 5];
        for (std::size_t k = 0; k <= i % 3; ++k) text += "\uFFFC" + std::string(sentences[(i + k) % 5]);
        ui::MutableAttributedString s(text, base);
        const std::u16string& u = s.utf16();
        // Attribute ranges count UTF-16 units, not the UTF-8 bytes of text, so the scan runs over
        // utf16(). U+FFFC takes one unit there, hence the length of 1.
        for (std::size_t p = 0; p < u.size(); ++p)
            if (u[p] == 0xFFFC) s.addAttributesRange(faceAttr, {p, 1});
        out.push_back(s);
    }
    return out;
}

// The width of 240 forces wrapping while 1e30 leaves the height practically unbounded, so wrapping
// decides each row's height. The sum gives callers one value that depends on every measurement,
// which they hand to DoNotOptimize.
double measureAll(const std::vector<ui::AttributedString>& lines) {
    double total = 0;
    for (const auto& line : lines) {
        ui::Rect r = ui::TextLayout::boundingRectWithSizeOptions(
            line, {240, 1e30}, ui::StringDrawingUsesLineFragmentOrigin | ui::StringDrawingUsesFontLeading);
        total += r.size.height;
    }
    return total;
}

void BM_MeasureChatLines(benchmark::State& state) {
    // The strings are built once, outside the timed loop. The measure cache is not emptied here,
    // unlike in BM_MeasureChatLinesFirstTime.
    auto lines = chatLines(1000);
    for (auto _ : state) benchmark::DoNotOptimize(measureAll(lines));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_MeasureChatLines)->Unit(benchmark::kMillisecond);

// The same lines, none measured before (the size cache emptied first).
void BM_MeasureChatLinesFirstTime(benchmark::State& state) {
    auto lines = chatLines(1000);
    for (auto _ : state) {
        // Emptying the cache happens inside the timed loop, so its cost is part of the reported
        // time.
        ui::TextLayout::clearMeasureCache();
        benchmark::DoNotOptimize(measureAll(lines));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_MeasureChatLinesFirstTime)->Unit(benchmark::kMillisecond);

// One line, per operation.
void BM_MeasureOneChatLine(benchmark::State& state) {
    auto lines = chatLines(5);
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through five lines with 1, 2, 3, 1 and 2 faces, so the result is an average over
        // short and long lines. Each operation includes building the layout object and destroying
        // it.
        ui::TextLayout layout(lines[i++ % lines.size()], ui::TextContainer{.size = {240, 0}});
        benchmark::DoNotOptimize(layout.usedSize());
    }
}
BENCHMARK(BM_MeasureOneChatLine)->Unit(benchmark::kMicrosecond);

// 30 CJK characters with two face pictures among them.
struct ChatLine {
    std::string text;
    ui::FontPtr font = ui::Font::systemFontOfSize(14);
    ui::TextAttachment face;
    ui::AttributedString attributed;

    // The font's default initializer has already run when this body starts, so its line height can
    // size the face.
    ChatLine() {
        text = "老师好，我已经完成了今天的作业\uFFFC请大家打开课本第二十页看第三题\uFFFC";
        face.width = font->lineHeight();
        face.ascent = face.width * 0.8;
        face.descent = face.ascent * 0.25;
        ui::TextAttributes base;
        base.font = font;
        base.paragraphStyle = ui::ParagraphStyle{.lineSpacing = 4, .lineBreakMode = ui::LineBreakMode::CharWrap};
        ui::MutableAttributedString s(text, base);
        ui::TextAttributes faceAttr;
        // The attributed string gets its own copy of the face. barePangoHeight reads the member
        // instead, so a change to one after construction does not reach the other and the two
        // measurements would then differ.
        faceAttr.attachment = std::make_shared<ui::TextAttachment>(face);
        const std::u16string& u = s.utf16();
        for (std::size_t p = 0; p < u.size(); ++p)
            if (u[p] == 0xFFFC) s.addAttributesRange(faceAttr, {p, 1});
        attributed = s;
    }

    // Pango alone: the line's layout at the width, its font and picture boxes, its extents.
    double barePangoHeight() const {
        // The layout and its attributes are made and released on every call, so the anchor pays
        // for a full measure each time.
        PangoLayout* layout = pango_layout_new(ui::Font::pangoContext());
        pango_layout_set_font_description(layout, font->pangoFontDescription());
        pango_layout_set_text(layout, text.data(), int(text.size()));
        PangoAttrList* list = pango_attr_list_new();
        // Pango units are 1/1024 of a unit, and a negative y lies above the baseline. A face of
        // width 20 gives y = -16384 and a width and height of 20480.
        PangoRectangle box{0, -int(face.ascent * PANGO_SCALE), int(face.width * PANGO_SCALE),
                           int((face.ascent + face.descent) * PANGO_SCALE)};
        // Pango indexes attributes by UTF-8 byte, and U+FFFC takes three bytes, so the range is at
        // to at + 3 with the end excluded.
        for (std::size_t at = text.find("\uFFFC"); at != std::string::npos; at = text.find("\uFFFC", at + 1)) {
            PangoAttribute* shape = pango_attr_shape_new(&box, &box);
            shape->start_index = guint(at);
            shape->end_index = guint(at + 3);
            // The list takes ownership of the attribute, so it must not be freed here.
            pango_attr_list_insert(list, shape);
        }
        pango_layout_set_attributes(layout, list);
        // The layout holds its own reference to the list, which therefore lives until the layout
        // is released.
        pango_attr_list_unref(list);
        pango_layout_set_width(layout, 240 * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
        pango_layout_set_spacing(layout, 4 * PANGO_SCALE);
        PangoRectangle logical;
        // Pango lays text out lazily: asking for the extents is what makes it break the lines and
        // place the boxes. The ink rectangle is not needed, hence the null.
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return logical.height / double(PANGO_SCALE);
    }
};

void BM_BarePangoMeasureChatLine(benchmark::State& state) {
    ChatLine line;
    for (auto _ : state) benchmark::DoNotOptimize(line.barePangoHeight());
}
BENCHMARK(BM_BarePangoMeasureChatLine)->Unit(benchmark::kMicrosecond);

// The same line measured again, as a chat list does on every reload.
void BM_MeasureChatLineAgain(benchmark::State& state) {
    ChatLine line;
    // The anchor is timed before the loop on the same ChatLine object, so both sides measure
    // identical text, font and face size.
    double anchor = bench::nanosPerCall([&] { benchmark::DoNotOptimize(line.barePangoHeight()); });
    bench::loopWithRatio(state, "vs_pango", anchor, [&] {
        benchmark::DoNotOptimize(ui::TextLayout::boundingRectWithSizeOptions(
            line.attributed, {240, 1e30}, ui::StringDrawingUsesLineFragmentOrigin | ui::StringDrawingUsesFontLeading));
    });
}
BENCHMARK(BM_MeasureChatLineAgain)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
