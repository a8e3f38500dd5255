/*
 * Works in two steps: prepareLayout computes and stores resting frames, and the const queries read
 * them, adjusting pinned headers and footers to the current bounds. Delegate answers are read
 * during prepareLayout and win over the layout's own properties. A change in those answers, in the
 * item counts or in the view's size therefore shows only after another prepareLayout. The property
 * setters store the value first and then invalidate, while the old frames remain until that next
 * pass.
 */
#pragma once
// Items in lines: rows that stack downwards when scrolling vertically, columns that stack
// rightwards when scrolling horizontally. Full lines spread their items to the edges; the
// last line of a section keeps the minimum spacing. Headers and footers span the section.

#include <optional>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewLayout.h"

namespace ui {

class CollectionViewFlowLayout;

// Chooses which axis lines stack along; the other axis is the one items fill before a new line
// starts.
enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Per-section and per-item answers of the collection view's delegate; nullopt: the
// layout's own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Asked once for each item in every prepareLayout, so it should be quick. Negative sizes are
    // taken as zero.
    virtual std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& collectionView,
                                                                           CollectionViewLayout& layout,
                                                                           const IndexPath& indexPath) {
        (void)collectionView, (void)layout, (void)indexPath;
        return std::nullopt;
    }
    // Insets surround the lines of items and not the header or footer. The two across the
    // scrolling direction also narrow the space a line may fill.
    virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView& collectionView,
                                                                                 CollectionViewLayout& layout,
                                                                                 long section) {
        (void)collectionView, (void)layout, (void)section;
        return std::nullopt;
    }
    // The gap between neighbouring lines; none is added before the first or after the last, where
    // the section inset applies.
    virtual std::optional<Float> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, long section) {
        (void)collectionView, (void)layout, (void)section;
        return std::nullopt;
    }
    // A lower bound that decides how many items fit a line. A full line of two or more then widens
    // its gaps to reach both edges.
    virtual std::optional<Float> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, long section) {
        (void)collectionView, (void)layout, (void)section;
        return std::nullopt;
    }
    // A zero size differs from nullopt here: zero removes the header of this section, while
    // nullopt falls back to headerReferenceSize.
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView& collectionView,
                                                                                    CollectionViewLayout& layout,
                                                                                    long section) {
        (void)collectionView, (void)layout, (void)section;
        return std::nullopt;
    }
    // Follows the same rule as the header: zero means no footer, nullopt means
    // footerReferenceSize.
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForFooterInSection(CollectionView& collectionView,
                                                                                    CollectionViewLayout& layout,
                                                                                    long section) {
        (void)collectionView, (void)layout, (void)section;
        return std::nullopt;
    }
};

class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    static std::shared_ptr<CollectionViewFlowLayout> create() { return make<CollectionViewFlowLayout>(); }

    Size itemSize() const { return itemSize_; }
    // This and the setters below invalidate even when the value is unchanged, and once for each
    // call.
    void setItemSize(Size size) { itemSize_ = size, invalidateLayout(); }
    Float minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(Float v) { lineSpacing_ = v, invalidateLayout(); }
    Float minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(Float v) { interitemSpacing_ = v, invalidateLayout(); }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& v) { sectionInset_ = v, invalidateLayout(); }
    CollectionViewScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(CollectionViewScrollDirection d) { direction_ = d, invalidateLayout(); }
    // Only the height counts when scrolling vertically, the width when horizontally.
    Size headerReferenceSize() const { return headerSize_; }
    // The size across the scrolling direction is ignored, since a header takes the full width or
    // height left by the content inset.
    void setHeaderReferenceSize(Size s) { headerSize_ = s, invalidateLayout(); }
    Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(Size s) { footerSize_ = s, invalidateLayout(); }
    // A header stays at the leading edge while its section is in view.
    bool sectionHeadersPinToVisibleBounds() const { return pinHeaders_; }
    // Pinning does not change the stored frames; it affects the frame and z index returned by
    // later queries.
    void setSectionHeadersPinToVisibleBounds(bool on) { pinHeaders_ = on, invalidateLayout(); }
    bool sectionFootersPinToVisibleBounds() const { return pinFooters_; }
    // A footer stays at the trailing edge while its section's body reaches past it, and settles at
    // its resting place after the last line.
    void setSectionFootersPinToVisibleBounds(bool on) { pinFooters_ = on, invalidateLayout(); }

    // Rebuilds everything from nothing, asking the collection view for counts, bounds and insets;
    // a run without a view leaves the layout empty.
    void prepareLayout() override;
    Size collectionViewContentSize() const override { return contentSize_; }
    // Items come back in their resting frames, headers and footers in their pinned ones, so the
    // result can differ between scroll positions without a new prepareLayout.
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKindAtIndexPath(
        const std::string& kind, const IndexPath& indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const override;

protected:
    CollectionViewFlowLayout() = default;

private:
    // Frames at rest, in content coordinates, for one section. Pinning starts from these, so they
    // must not be overwritten with shifted ones.
    struct SectionLayout {
        std::vector<Rect> items;
        Rect header, footer;   // empty when there is none
        Rect body;             // from the header's end to the footer's start
    };
    // Takes the resting frame of a header or a footer, as isHeader says, and keeps the moved frame
    // within the reach of the section's body.
    Rect pinned(const SectionLayout& s, Rect header, bool isHeader) const;

    Size itemSize_{50, 50};
    Float lineSpacing_ = 10;
    Float interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
    Size headerSize_, footerSize_;
    bool pinHeaders_ = false;
    bool pinFooters_ = false;
    // Indexed by section number, with items indexed by row, so a lookup by path needs only a range
    // check.
    std::vector<SectionLayout> sections_;
    Size contentSize_;
};

}  // namespace ui
