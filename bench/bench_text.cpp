// links: PlatformUI PlatformFoundation
// Measuring chat lines with inline face pictures, as a chat list sizes its rows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextLayout.h"

namespace {

std::vector<ui::AttributedString> chatLines(std::size_t count) {
    const char* sentences[] = {
        "老师好，我已经完成了今天的作业",
        "请大家打开课本第二十页，看第三题 http://example.com/hw",
        "Good job! 这道题的思路非常清楚",
        "我没听懂这一步，可以再讲一遍吗？",
        "下课以后记得复习，明天见",
    };
    auto font = ui::Font::systemFontOfSize(14);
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
        for (std::size_t p = 0; p < u.size(); ++p)
            if (u[p] == 0xFFFC) s.addAttributesRange(faceAttr, {p, 1});
        out.push_back(s);
    }
    return out;
}

void BM_MeasureChatLines(benchmark::State& state) {
    auto lines = chatLines(1000);
    for (auto _ : state) {
        double total = 0;
        for (const auto& line : lines) {
            ui::Rect r = ui::TextLayout::boundingRectWithSizeOptions(
                line, {240, 1e30}, ui::StringDrawingUsesLineFragmentOrigin | ui::StringDrawingUsesFontLeading);
            total += r.size.height;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_MeasureChatLines)->Unit(benchmark::kMillisecond);

// One line, per operation.
void BM_MeasureOneChatLine(benchmark::State& state) {
    auto lines = chatLines(5);
    std::size_t i = 0;
    for (auto _ : state) {
        ui::TextLayout layout(lines[i++ % lines.size()], ui::TextContainer{.size = {240, 0}});
        benchmark::DoNotOptimize(layout.usedSize());
    }
}
BENCHMARK(BM_MeasureOneChatLine)->Unit(benchmark::kMicrosecond);

}  // namespace
