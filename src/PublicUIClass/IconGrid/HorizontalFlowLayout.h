#pragma once
// Pages of rows x columns of equal items, left to right then top to bottom within a page,
// pages side by side; the columns of a page spread over its width.

#include <memory>

#include "Platform/UI/CollectionViewFlowLayout.h"

namespace kvr {

// The page arithmetic of the layout (and of the grid's dots).
struct HorizontalPageGeometry {
    long rows = 0;
    long columns = 0;
    long gap = 0;

    // Rows are those that fit below the top padding, so no row lies below the strip.
    static HorizontalPageGeometry forBounds(ui::Size bounds, ui::Size item, ui::Float paddingTop = 0);
    // The top padding that centres the rows fitting in the height.
    static ui::Float centredPaddingTop(ui::Float height, ui::Float itemHeight);
    long perPage() const { return rows * columns; }
    // 0 when no item fits.
    long pagesForCount(long count) const;
    ui::Rect frameOfItem(long n, ui::Size bounds, ui::Size item, ui::Float paddingTop) const;
};

class HorizontalFlowLayout : public ui::CollectionViewFlowLayout {
public:
    static std::shared_ptr<HorizontalFlowLayout> create() { return ui::make<HorizontalFlowLayout>(); }

    ui::Float paddingTop() const { return paddingTop_; }
    // Takes effect at the next layout pass.
    void setPaddingTop(ui::Float top) { paddingTop_ = top; }

    void prepareLayout() override;
    ui::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const ui::IndexPath& indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(const ui::Rect& newBounds) const override;

protected:
    HorizontalFlowLayout() = default;

private:
    ui::Float paddingTop_ = 0;
    ui::Size contentSize_;
    std::vector<ui::CollectionViewLayoutAttributes> attributes_;
};

}  // namespace kvr
