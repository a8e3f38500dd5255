/*
 * Turns counts, sizes and spacing into frames in one pass, then answers queries from the stored
 * result. prepareLayout walks the sections with a running offset along the scrolling direction and
 * records resting frames for items, headers and footers. The queries copy those frames into
 * attributes, and pinned() shifts headers and footers by the view's current bounds, leaving the
 * stored frames untouched. Until prepareLayout has run with a collection view attached, there are
 * no sections and the queries find nothing.
 */
#include "Platform/UI/CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

namespace {

// Lifts pinned headers and footers over the items they slide across; applyLayoutAttributes passes
// it on as the layer's z position.
constexpr long kPinnedZIndex = 1024;

}  // namespace

void CollectionViewFlowLayout::prepareLayout() {
    // Cleared before the test for a view, so a detached layout ends up empty and does not keep
    // frames from an earlier pass.
    sections_.clear();
    contentSize_ = {};
    auto cv = collectionView();
    if (!cv) return;
    // Null when there is no delegate or it does not implement the flow layout's calls; the
    // layout's own values are then used throughout.
    auto fd = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(cv->collectionDelegate());
    const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
    EdgeInsets ci = cv->contentInset();
    Size b = cv->bounds().size;
    // Work in (cross, main): main is the scrolling direction, lines stack along it.
    Float fullCross = vertical ? b.width - ci.left - ci.right : b.height - ci.top - ci.bottom;
    auto rect = [vertical](Float cross, Float main, Float crossSize, Float mainSize) {
        return vertical ? Rect(cross, main, crossSize, mainSize) : Rect(main, cross, mainSize, crossSize);
    };
    auto crossOf = [vertical](Size s) { return vertical ? s.width : s.height; };
    auto mainOf = [vertical](Size s) { return vertical ? s.height : s.width; };

    Float m = 0;
    long sectionCount = cv->numberOfSections();
    for (long si = 0; si < sectionCount; ++si) {
        SectionLayout sec;
        EdgeInsets in = sectionInset_;
        Float lineSpacing = lineSpacing_, itemSpacing = interitemSpacing_;
        Size header = headerSize_, footer = footerSize_;
        if (fd) {
            in = fd->collectionViewLayoutInsetForSectionAtIndex(*cv, *this, si).value_or(in);
            lineSpacing = fd->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*cv, *this, si).value_or(lineSpacing);
            itemSpacing =
                fd->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*cv, *this, si).value_or(itemSpacing);
            header = fd->collectionViewLayoutReferenceSizeForHeaderInSection(*cv, *this, si).value_or(header);
            footer = fd->collectionViewLayoutReferenceSizeForFooterInSection(*cv, *this, si).value_or(footer);
        }
        Float crossStart = vertical ? in.left : in.top, crossEnd = vertical ? in.right : in.bottom;
        Float mainStart = vertical ? in.top : in.left, mainEnd = vertical ? in.bottom : in.right;

        // Headers run the full cross size, outside the section insets. A main size of zero or less
        // leaves the rect empty, which later queries read as no header.
        if (mainOf(header) > 0) sec.header = rect(0, m, fullCross, mainOf(header));
        m += std::max<Float>(0, mainOf(header));
        // Taken before the leading inset is added, so the body used for pinning includes both
        // insets.
        Float bodyStart = m;
        m += mainStart;

        long n = cv->numberOfItemsInSection(si);
        std::vector<Size> sizes(static_cast<std::size_t>(std::max<long>(0, n)));
        for (long i = 0; i < n; ++i) {
            Size s = itemSize_;
            if (fd) s = fd->collectionViewLayoutSizeForItemAtIndexPath(*cv, *this, {si, i}).value_or(s);
            // Negative sizes become zero, so that an item cannot pull the ones after it backwards.
            sizes[static_cast<std::size_t>(i)] = {std::max<Float>(0, s.width), std::max<Float>(0, s.height)};
        }
        sec.items.resize(sizes.size());
        // Insets larger than the view would make this negative; at zero, each line still takes its
        // one guaranteed item.
        Float available = std::max<Float>(0, fullCross - crossStart - crossEnd);
        std::size_t i = 0;
        bool firstLine = true;
        while (i < sizes.size()) {
            // Gather one line: at least one item, then while the next still fits.
            std::size_t start = i;
            Float used = crossOf(sizes[i]);
            Float lineMain = mainOf(sizes[i]);
            ++i;
            // The small tolerance keeps rounding errors from pushing out an item that fits
            // exactly. With 300 available, items 80 wide and spacing 10, the used size goes 80,
            // 170, 260; a fourth would need 350, so the line holds three.
            while (i < sizes.size() && used + itemSpacing + crossOf(sizes[i]) <= available + 1e-9) {
                used += itemSpacing + crossOf(sizes[i]);
                lineMain = std::max(lineMain, mainOf(sizes[i]));
                ++i;
            }
            // Added before each line but the first, so it falls only between lines: three lines of
            // 50 with spacing 10 take 170.
            if (!firstLine) m += lineSpacing;
            firstLine = false;
            std::size_t count = i - start;
            bool last = i == sizes.size();
            Float spacing = itemSpacing;
            // Spreads a full line to both edges. For three items of 80 in 300, used is 260, the
            // sum without gaps 240, and the spacing (300 - 240) / 2 = 30, placing them at 0, 110
            // and 220. A line of one item is left out, as it would divide by zero; it stays at the
            // leading edge.
            if (!last && count > 1) {
                Float sum = used - itemSpacing * static_cast<Float>(count - 1);
                spacing = (available - sum) / static_cast<Float>(count - 1);
            }
            Float c = crossStart;
            for (std::size_t k = start; k < i; ++k) {
                Size s = sizes[k];
                sec.items[k] = rect(c, m + (lineMain - mainOf(s)) / 2, crossOf(s), mainOf(s));
                c += crossOf(s) + spacing;
            }
            m += lineMain;
        }
        m += mainEnd;
        sec.body = rect(0, bodyStart, fullCross, m - bodyStart);
        if (mainOf(footer) > 0) sec.footer = rect(0, m, fullCross, mainOf(footer));
        m += std::max<Float>(0, mainOf(footer));
        sections_.push_back(std::move(sec));
    }
    // The cross size is what the view offers, so an item too wide for its line does not widen the
    // content.
    contentSize_ = vertical ? Size{fullCross, m} : Size{m, fullCross};
}

// Works out where a header or footer shows at the current scroll position. It returns `r`
// unchanged when there is no view or pinning is off for that kind.
Rect CollectionViewFlowLayout::pinned(const SectionLayout& s, Rect r, bool isHeader) const {
    auto cv = collectionView();
    if (!cv || !(isHeader ? pinHeaders_ : pinFooters_)) return r;
    const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
    Rect b = cv->bounds();
    EdgeInsets ci = cv->contentInset();
    if (vertical) {
        if (isHeader) {
            Float top = b.minY() + ci.top;
            // The inner min stops the header at the end of its body, and the outer max keeps it
            // from rising above its resting place. With a body from 40 to 500 and a header 40 high
            // resting at 0, a visible top of 200 puts it at 200, while a top of 480 gives 460, so
            // the section's end pushes it out.
            r.origin.y = std::max(r.origin.y, std::min(top, s.body.maxY() - r.height()));
        } else {
            Float bottom = b.maxY() - ci.bottom;
            // The mirror image for footers. With a body from 40 to 500 and a footer 30 high
            // resting at 500, a visible bottom of 300 gives 270; it cannot go above the body's
            // start or below its resting place.
            r.origin.y = std::min(r.origin.y, std::max(bottom - r.height(), s.body.minY()));
        }
    } else {
        if (isHeader) {
            Float left = b.minX() + ci.left;
            r.origin.x = std::max(r.origin.x, std::min(left, s.body.maxX() - r.width()));
        } else {
            Float right = b.maxX() - ci.right;
            r.origin.x = std::min(r.origin.x, std::max(right - r.width(), s.body.minX()));
        }
    }
    return r;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> out;
    // Tests the items of all sections one by one, so the cost grows with the total item count and
    // not with the size of `rect`.
    for (std::size_t si = 0; si < sections_.size(); ++si) {
        auto& s = sections_[si];
        long section = static_cast<long>(si);
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            if (!s.items[i].intersects(rect)) continue;
            auto a = CollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath({section, static_cast<long>(i)});
            a.frame = s.items[i];
            out.push_back(a);
        }
        // Goes through the attributes query and not s.header because the pinned frame must be
        // tested: a pinned header can be in view while its resting frame is far above.
        if (auto h = layoutAttributesForSupplementaryViewOfKindAtIndexPath(CollectionElementKindSectionHeader, {section, 0});
            h && h->frame.intersects(rect))
            out.push_back(*h);
        if (auto f = layoutAttributesForSupplementaryViewOfKindAtIndexPath(CollectionElementKindSectionFooter, {section, 0});
            f && f->frame.intersects(rect))
            out.push_back(*f);
    }
    return out;
}

// Paths outside the prepared sections give nullopt, which also covers a path from data newer than
// the last prepareLayout.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return std::nullopt;
    auto& s = sections_[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<long>(s.items.size())) return std::nullopt;
    auto a = CollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(ip);
    a.frame = s.items[static_cast<std::size_t>(ip.row)];
    return a;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKindAtIndexPath(
    const std::string& kind, const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return std::nullopt;
    auto& s = sections_[static_cast<std::size_t>(ip.section)];
    bool header = kind == CollectionElementKindSectionHeader;
    if (!header && kind != CollectionElementKindSectionFooter) return std::nullopt;
    Rect r = header ? s.header : s.footer;
    if (r.isEmpty()) return std::nullopt;
    // The row passed in is ignored and replaced by 0, so a section has one path for its header and
    // footer whatever the caller asked with.
    auto a = CollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKindWithIndexPath(kind, {ip.section, 0});
    a.frame = pinned(s, r, header);
    // Set whenever pinning is on, even while the view is still at its resting place.
    if (header ? pinHeaders_ : pinFooters_) a.zIndex = kPinnedZIndex;
    return a;
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const {
    if (CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(newBounds)) return true;
    // Pinned views move with every scroll; their frames come from the bounds at query time.
    return false;
}

}  // namespace ui
