#pragma once
// A list of icon items as a vertical grid (optionally ending in an add icon) or as a
// horizontally paged strip with page dots under it. Taps go to the observer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/IconGrid/RVCollectionCellModel.h"

namespace ui {
class Button;
}

namespace kvr {

class RVIconCollectionView;
class RVIconCollectionCell;

// Both optional.
class RVIconCollectionViewDelegate {
public:
    virtual ~RVIconCollectionViewDelegate() = default;
    // An ordinary icon was tapped.
    virtual void collectionViewDidSelectItemAtIndexPath(RVIconCollectionView& view, const ui::IndexPath& indexPath) {
        (void)view, (void)indexPath;
    }
    // The add item was tapped; the inner collection view is passed.
    virtual void collectionViewAddItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
    }
};

class RVIconCollectionView : public ui::View,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout {
public:
    using ItemList = std::vector<RVCollectionCellModelPtr>;
    using ItemListPtr = std::shared_ptr<ItemList>;

    static std::shared_ptr<RVIconCollectionView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RVIconCollectionView> initWithFrameAddIcon(const ui::Rect& frame, bool addIcon);
    static std::shared_ptr<RVIconCollectionView> initWithFrameIsHorizontal(const ui::Rect& frame, bool isHorizontal);
    static std::shared_ptr<RVIconCollectionView> initWithFrameCellSizePaddingTopIsHorizontal(const ui::Rect& frame,
                                                                                            ui::Size cellSize,
                                                                                            ui::Float paddingTop,
                                                                                            bool isHorizontal);

    // Keeps the caller's own list (an add item is appended to it); the caller reloads the
    // collection view. Setting the same list again still leaves one add item at its end.
    void setDataSource(ItemListPtr list);
    const ItemListPtr& dataSource() const { return dataSource_; }

    const std::optional<std::string>& addIconTitle() const { return addIconTitle_; }
    // Ignored when blank.
    void setAddIconTitle(const std::optional<std::string>& title);
    bool isLocalIcon() const { return isLocalIcon_; }
    void setIsLocalIcon(bool on) { isLocalIcon_ = on; }

    std::shared_ptr<RVIconCollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<RVIconCollectionViewDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<ui::CollectionView>& iconCollectionView() const { return iconCollectionView_; }
    void setIconCollectionView(std::shared_ptr<ui::CollectionView> view) { iconCollectionView_ = std::move(view); }

    bool addIcon() const { return addIcon_; }
    bool isHorizontal() const { return isHorizontal_; }
    ui::Size cellSize() const { return cellSize_; }
    long pageCount() const { return pageCount_; }
    long currentPage() const { return currentPage_; }
    // The holder of the dot buttons; nullptr unless there are two or more pages.
    const std::shared_ptr<ui::View>& dotView() const { return dotView_; }

    void setSelectedDotViewWithIndex(long index);
    bool lastObjIsAddIconWithIndexPath(const ui::IndexPath& indexPath) const;

    // --- Collection view roles ---
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    std::optional<ui::Float> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout, long section) override;
    std::optional<ui::Float> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout, long section) override;

    static constexpr const char* kItemCellIdentifier = "contactCollectionViewCell";
    static constexpr const char* kAddCellIdentifier = "lastCell";

protected:
    RVIconCollectionView(const ui::Rect& frame, bool addIcon, bool isHorizontal, ui::Size cellSize,
                         ui::Float paddingTop);
    void init() override;

    // The element at the row, or nullptr when it is not an item or out of range.
    RVCollectionCellModelPtr itemAt(const ui::IndexPath& indexPath) const;
    ui::CollectionViewCellPtr dequeue(ui::CollectionView& collectionView, const char* identifier,
                                      const ui::IndexPath& indexPath) const;

private:
    void appendAddItem();
    void rebuildDots(long itemCount);

    bool addIcon_;
    bool isHorizontal_;
    ui::Size cellSize_;
    ui::Float paddingTop_;
    long pageCount_ = 0;
    long currentPage_ = 0;
    std::shared_ptr<ui::View> dotView_;
    std::weak_ptr<RVIconCollectionViewDelegate> delegate_;
    ItemListPtr dataSource_;
    std::shared_ptr<ui::CollectionView> iconCollectionView_;
    std::optional<std::string> addIconTitle_;
    bool isLocalIcon_ = false;
};

// Icons with small rounded corners instead of circles, and no red flag.
class RVSmallCornerIconCollectionView : public RVIconCollectionView {
public:
    static std::shared_ptr<RVSmallCornerIconCollectionView> initWithFrameAddIcon(const ui::Rect& frame, bool addIcon);
    static std::shared_ptr<RVSmallCornerIconCollectionView> initWithFrameIsHorizontal(const ui::Rect& frame,
                                                                                     bool isHorizontal);

    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;

protected:
    using RVIconCollectionView::RVIconCollectionView;
};

}  // namespace kvr
