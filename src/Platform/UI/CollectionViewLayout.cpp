/*
 * Supplies the base layout's answers, which place nothing until a subclass overrides them, and
 * passes invalidation on to the collection view. The view may be gone by then, in which case
 * nothing is invalidated.
 */
#include "Platform/UI/CollectionViewLayout.h"

#include "Platform/UI/CollectionView.h"

namespace ui {

std::vector<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElementsInRect(const Rect&) const {
    return {};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath&) const {
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryViewOfKindAtIndexPath(
    const std::string&, const IndexPath&) const {
    return std::nullopt;
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const {
    // Only a new size counts, so a scroll that moves just the origin keeps the prepared layout.
    auto cv = collectionView();
    return cv && cv->bounds().size != newBounds.size;
}

void CollectionViewLayout::invalidateLayout() {
    if (auto cv = collectionView()) cv->layoutInvalidated();
}

}  // namespace ui
