/*
 * Lays out section 0 as side-by-side pages. prepareLayout derives the page geometry from the
 * view's bounds, item size and top padding, then caches one frame per item and the content size.
 * The query methods read only that cache, so they reflect the last layout pass.
 * HorizontalPageGeometry holds the arithmetic and needs no view.
 */
#include "PublicUIClass/IconGrid/HorizontalFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Numbers.h"
#include "Platform/UI/CollectionView.h"

namespace kvr {

namespace {

// Items along one side of a page. Sizes that are no finite number of points fit none,
// and the count stays small enough for a page's product of rows and columns.
long itemsAlong(ui::Float side, ui::Float item) {
    if (!std::isfinite(side) || !std::isfinite(item) || side <= 0 || item <= 0) return 0;
    constexpr long kMostAlongASide = 1L << 30;
    const ui::Float ratio = side / item;
    // Written as a negation so that a NaN would also take the cap. Two capped counts multiply to
    // 2^60, which still fits a 64-bit long.
    if (!(ratio < static_cast<ui::Float>(kMostAlongASide))) return kMostAlongASide;
    // Going through float absorbs tiny division errors: a double ratio of 2.9999999999 rounds to 3
    // and keeps its third item.
    return static_cast<long>(std::floor(static_cast<float>(ratio)));
}

}  // namespace

HorizontalPageGeometry HorizontalPageGeometry::forBounds(ui::Size bounds, ui::Size item, ui::Float paddingTop) {
    HorizontalPageGeometry g;
    g.rows = itemsAlong(bounds.height, item.height);
    // A padding that leaves room for fewer rows still keeps the one row it places.
    if (g.rows > 1 && std::isfinite(paddingTop) && paddingTop > 0)
        g.rows = std::max(1L, itemsAlong(bounds.height - paddingTop, item.height));
    g.columns = itemsAlong(bounds.width, item.width);
    // A single column has no gap to share out, and the check avoids dividing by zero. With width
    // 320 and items of 75 there are 4 columns, 20 points spare and a gap of 20 / 3 = 6; the 2
    // points left over stay at the right.
    if (g.columns > 1) {
        const ui::Float spare = std::trunc(bounds.width - item.width * static_cast<ui::Float>(g.columns));
        g.gap = static_cast<long>(pf::saturatingInt64(spare)) / (g.columns - 1);
    }
    return g;
}

ui::Float HorizontalPageGeometry::centredPaddingTop(ui::Float height, ui::Float itemHeight) {
    const long rows = itemsAlong(height, itemHeight);
    // No whole row fits, so one item is centred instead; for an item taller than the height the
    // result is negative.
    if (rows <= 0) return (height - itemHeight) / 2;
    // Height 200 with items of 80 gives 2 rows and a padding of 20. forBounds still finds 2 rows
    // in the remaining 180.
    return (height - itemHeight * static_cast<ui::Float>(rows)) / 2;
}

long HorizontalPageGeometry::pagesForCount(long count) const {
    long per = perPage();
    if (per <= 0 || count <= 0) return 0;
    // Rounds up: 17 items at 8 per page give (17 + 7) / 8 = 3 pages.
    return (count + per - 1) / per;
}

ui::Rect HorizontalPageGeometry::frameOfItem(long n, ui::Size bounds, ui::Size item, ui::Float paddingTop) const {
    // Needs at least one row and one column, or these divisions are by zero; prepareLayout makes
    // sure by stopping at 0 pages. With 2 rows of 4 columns, item 13 lands in column 1, row 1 of
    // page 1.
    long column = n % columns;
    long row = (n / columns) % rows;
    long page = n / perPage();
    ui::Float x = static_cast<ui::Float>(page) * bounds.width + static_cast<ui::Float>(column) * item.width +
                  static_cast<ui::Float>(column * gap);
    ui::Float y = paddingTop + static_cast<ui::Float>(row) * item.height;
    return ui::Rect(x, y, item.width, item.height);
}

void HorizontalFlowLayout::prepareLayout() {
    // Cleared before the early returns, so a layout without a view or items reports no cells and
    // an empty size.
    attributes_.clear();
    contentSize_ = {};
    auto view = collectionView();
    if (!view) return;
    ui::Size bounds = view->bounds().size;
    ui::Size item = itemSize();
    long count = view->numberOfSections() > 0 ? view->numberOfItemsInSection(0) : 0;
    auto g = HorizontalPageGeometry::forBounds(bounds, item, paddingTop_);
    long pages = g.pagesForCount(count);
    // No cell fits: no page arithmetic, nothing is laid out.
    if (pages == 0) return;
    attributes_.reserve(static_cast<std::size_t>(count));
    for (long n = 0; n < count; ++n) {
        auto a = ui::CollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(ui::IndexPath{0, n});
        a.frame = g.frameOfItem(n, bounds, item, paddingTop_);
        attributes_.push_back(a);
    }
    // Whole pages wide even when the last one is partly filled, so it can still be scrolled fully
    // into view.
    contentSize_ = {static_cast<ui::Float>(pages) * bounds.width, bounds.height};
}

std::vector<ui::CollectionViewLayoutAttributes> HorizontalFlowLayout::layoutAttributesForElementsInRect(
    const ui::Rect& rect) const {
    // Only what the rectangle touches, so a long strip makes cells for the pages in view.
    std::vector<ui::CollectionViewLayoutAttributes> out;
    for (const auto& a : attributes_) {
        if (a.frame.intersects(rect)) out.push_back(a);
    }
    return out;
}

std::optional<ui::CollectionViewLayoutAttributes> HorizontalFlowLayout::layoutAttributesForItemAtIndexPath(
    const ui::IndexPath& indexPath) const {
    if (indexPath.section != 0 || indexPath.item() < 0 ||
        indexPath.item() >= static_cast<long>(attributes_.size())) {
        return std::nullopt;
    }
    return attributes_[static_cast<std::size_t>(indexPath.item())];
}

bool HorizontalFlowLayout::shouldInvalidateLayoutForBoundsChange(const ui::Rect& newBounds) const {
    auto view = collectionView();
    // Scrolling moves only the bounds' origin, so the cached frames stay valid; a new size changes
    // the page geometry.
    return !view || view->bounds().size != newBounds.size;
}

}  // namespace kvr
