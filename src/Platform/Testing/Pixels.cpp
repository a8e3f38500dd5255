/*
 * Draws a one-colour picture by filling a bitmap context edge to edge; the rectangle is in points,
 * the scale belongs to the context.
 */
#include "Platform/Testing/Pixels.h"

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace pf::testing {

std::shared_ptr<ui::Image> solidImage(const ui::Color& color, ui::Size size, double scale) {
    auto ctx = ui::GraphicsContext::createBitmap(size, scale);
    ctx->setFillColor(color);
    ctx->fillRect(ui::Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

}  // namespace pf::testing
