/*
 * Draws camera frames in memory: a coloured card with a name and a clock, or a picture stretched
 * over the frame. Both makers draw into a bitmap context and pass the result through one size
 * check, so callers get a bitmap of the asked size even when drawing fails.
 */
#include "Platform/Media/MediaTestCard.h"

#include <cmath>
#include <cstdio>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/TextLayout.h"

namespace pf {

namespace {

// Saturated, mid-bright fields that survive the codec's colour subsampling.
constexpr std::uint32_t kMediaCardPalette[] = {0x2e7d32, 0x1565c0, 0xc62828, 0x6a1b9a, 0xef6c00, 0x00838f};

// A frame of exactly width x height: what was drawn, else black.
ui::Bitmap mediaFrameOf(ui::Bitmap drawn, int width, int height) {
    // The pixel count is checked as well as the sides, so a bitmap with the right size but too few
    // pixels is replaced by opaque black.
    if (drawn.width == width && drawn.height == height &&
        drawn.pixels.size() == static_cast<std::size_t>(width) * height)
        return drawn;
    ui::Bitmap out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0xff000000u);
    return out;
}

}  // namespace

void mediaDrawCentredText(ui::GraphicsContext& ctx, const std::string& text, ui::Float size, ui::Rect box) {
    ui::TextAttributes attrs;
    attrs.font = ui::Font::boldSystemFontOfSize(size);
    attrs.foregroundColor = ui::Color::whiteColor();
    ui::TextContainer container;
    container.size = {box.size.width, box.size.height};
    container.numberOfLines = 1;
    container.truncatesLastVisibleLine = true;
    ui::TextLayout layout(ui::AttributedString(text, attrs), container);
    ui::Size used = layout.usedSize();
    layout.drawAtPoint(ctx.cairo(), {box.origin.x + (box.size.width - used.width) / 2,
                                     box.origin.y + (box.size.height - used.height) / 2});
}

ui::Color mediaTestCardColor(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    // An FNV-1a hash with 32-bit wrap-around. Reading bytes as unsigned keeps non-ASCII names from
    // depending on the platform's char sign. Reordering or resizing the palette changes the
    // colours names get.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return ui::Color::fromRGB(kMediaCardPalette[hash % (sizeof kMediaCardPalette / sizeof kMediaCardPalette[0])]);
}

ui::Bitmap mediaTestCard(int width, int height, const std::string& name, double seconds) {
    auto ctx = ui::GraphicsContext::createBitmap({static_cast<ui::Float>(width), static_cast<ui::Float>(height)}, 1, true);
    if (!ctx) return mediaFrameOf({}, width, height);
    const ui::Float w = width, h = height;
    ctx->setFillColor(mediaTestCardColor(name));
    ctx->fillRect({0, 0, w, h});
    // The clock band at the bottom, dark so that the digits read after compression.
    ctx->setFillColor(ui::Color::white(0.1));
    ctx->fillRect({0, h * 0.72, w, h * 0.28});
    mediaDrawCentredText(*ctx, name, h * 0.12, {w * 0.05, h * 0.25, w * 0.9, h * 0.25});
    // NaN, infinity and negative times show as zero; converting a non-finite value to long would
    // be undefined.
    const double clamped = seconds < 0 || !std::isfinite(seconds) ? 0 : seconds;
    const long tenths = static_cast<long>(clamped * 10);
    char clock[32];
    // 75.38 s is 753 tenths and reads "01:15.3". Minutes wrap at 100, so 6000 s reads "00:00.0"
    // again.
    std::snprintf(clock, sizeof clock, "%02ld:%02ld.%ld", tenths / 600 % 100, tenths / 10 % 60, tenths % 10);
    mediaDrawCentredText(*ctx, clock, h * 0.14, {0, h * 0.72, w, h * 0.28});
    return mediaFrameOf(ctx->makeBitmap(), width, height);
}

ui::Bitmap mediaStillFrame(int width, int height, const ui::Image& picture) {
    auto ctx = ui::GraphicsContext::createBitmap({static_cast<ui::Float>(width), static_cast<ui::Float>(height)}, 1, true);
    // Without a drawing context the frame is black, as for the card.
    if (!ctx) return mediaFrameOf({}, width, height);
    ctx->drawImageInRect(picture, {0, 0, static_cast<ui::Float>(width), static_cast<ui::Float>(height)});
    return mediaFrameOf(ctx->makeBitmap(), width, height);
}

}  // namespace pf
