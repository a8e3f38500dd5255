/*
 * Lays out a row of 5-point dots across the view's width and moves the highlight among them. The
 * dots are the view's own subviews in index order, so setDotCount has to run before
 * setSelectedIndex can show anything.
 */
#include "PublicUIClass/Carousels/RVDotView.h"

#include "Base/Images/RVImageHelper.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

void RVDotView::setDotCount(std::uint64_t count) {
    dotCount_ = count;
    for (auto old = subviews(); const auto& view : old) view->removeFromSuperview();
    if (count == 0) return;
    const ui::Size size = frame().size;
    const auto n = static_cast<ui::Float>(count);
    // The step from dot to dot, gap + 5, comes to width / count - 1. For 4 dots in a width of 80
    // the gap is 60 / 4 - 1 = 14, which puts the dots at 0, 19, 38 and 57.
    const ui::Float gap = count == 1 ? 0 : (size.width - 5 * n) / n - 1;
    auto normal = RVImageHelper::imageFromBundleName("RVResource", "dot");
    auto highlighted = RVImageHelper::imageFromBundleName("RVResource", "dotOver");
    for (std::uint64_t i = 0; i < count; ++i) {
        auto dot = ui::ImageView::create(ui::Rect(static_cast<ui::Float>(i) * (gap + 5), (size.height - 5) / 2, 5, 5));
        dot->setImage(normal);
        dot->setHighlightedImage(highlighted);
        dot->setHighlighted(i == 0);
        addSubview(dot);
    }
}

void RVDotView::setSelectedIndex(std::int32_t index) {
    selectedIndex_ = index;
    // The negative test comes first so that the cast to unsigned only sees valid values.
    if (index < 0 || static_cast<std::uint64_t>(index) >= dotCount_) return;
    const auto& dots = subviews();
    if (static_cast<std::size_t>(index) >= dots.size()) return;
    for (const auto& view : dots) {
        if (auto* dot = dynamic_cast<ui::ImageView*>(view.get())) dot->setHighlighted(false);
    }
    if (auto* dot = dynamic_cast<ui::ImageView*>(dots[static_cast<std::size_t>(index)].get())) dot->setHighlighted(true);
}

}  // namespace kvr
