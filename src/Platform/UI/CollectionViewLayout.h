#pragma once
// Where a collection view's cells and supplementary views go. Subclasses compute the
// attributes in prepareLayout and answer the queries; the collection view asks again after
// invalidateLayout, and on every scroll when shouldInvalidateLayoutForBoundsChange says so.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/Object.h"

namespace ui {

class CollectionView;

enum class CollectionElementCategory { Cell, SupplementaryView };

inline const std::string CollectionElementKindSectionHeader = "CollectionElementKindSectionHeader";
inline const std::string CollectionElementKindSectionFooter = "CollectionElementKindSectionFooter";

struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    CollectionElementCategory representedElementCategory = CollectionElementCategory::Cell;
    std::string representedElementKind;  // empty for cells
    Rect frame;
    Float alpha = 1;
    long zIndex = 0;
    bool hidden = false;

    Point center() const { return {frame.midX(), frame.midY()}; }
    Size size() const { return frame.size; }

    static CollectionViewLayoutAttributes layoutAttributesForCellWithIndexPath(const IndexPath& ip) {
        CollectionViewLayoutAttributes a;
        a.indexPath = ip;
        return a;
    }
    static CollectionViewLayoutAttributes layoutAttributesForSupplementaryViewOfKindWithIndexPath(
        const std::string& kind, const IndexPath& ip) {
        CollectionViewLayoutAttributes a;
        a.indexPath = ip;
        a.representedElementCategory = CollectionElementCategory::SupplementaryView;
        a.representedElementKind = kind;
        return a;
    }
};

class CollectionViewLayout : public Object {
public:
    static std::shared_ptr<CollectionViewLayout> create() { return make<CollectionViewLayout>(); }

    std::shared_ptr<CollectionView> collectionView() const { return collectionView_.lock(); }

    virtual void prepareLayout() {}
    virtual Size collectionViewContentSize() const { return {}; }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKindAtIndexPath(
        const std::string& kind, const IndexPath& indexPath) const;
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const;
    // Has the collection view prepare this layout again before its next placement.
    void invalidateLayout();

protected:
    CollectionViewLayout() = default;

private:
    friend class CollectionView;
    std::weak_ptr<CollectionView> collectionView_;
};

}  // namespace ui
