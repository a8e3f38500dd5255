#pragma once
// A sideways-scrolling strip of titles. The current title shows in the theme colour at
// full size, the others smaller in a second colour; an optional bar marks the current one
// from below. While a pager is dragged the menu follows title by title; a settled page or
// a tapped title becomes current and is scrolled towards the middle.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

namespace kvr {

class RVScrollViewMenuView;
class RVScrollViewMenuViewCell;

class RVScrollViewMenuViewDelegate {
public:
    virtual ~RVScrollViewMenuViewDelegate() = default;
    virtual void scrollViewMenuViewScrollViewDidScroll(RVScrollViewMenuView& menu, ui::ScrollView& strip) {
        (void)menu, (void)strip;
    }
    // A tap on a title other than the current one, before the menu changes anything.
    virtual void scrollViewMenuViewDidSelectItemAtIndex(RVScrollViewMenuView& menu, long index) {
        (void)menu, (void)index;
    }
};

class RVScrollViewMenuView : public ui::View, public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kCellIdentifier = "RVScrollViewMenuViewCell";

    static std::shared_ptr<RVScrollViewMenuView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RVScrollViewMenuView> create() { return initWithFrame(ui::Rect{}); }

    const std::vector<std::string>& dataSource() const { return dataSource_; }
    void setDataSource(std::vector<std::string> titles);
    long selectedIndex() const { return selectedIndex_; }
    // At or above the number of titles (or negative) selects the last; none gives 0.
    void setSelectedIndex(long index);
    bool showBottomView() const { return showBottomView_; }
    void setShowBottomView(bool show);
    long spacing() const { return spacing_; }
    void setSpacing(long spacing) { spacing_ = spacing; }
    long leftSpacing() const { return leftSpacing_; }
    void setLeftSpacing(long spacing) { leftSpacing_ = spacing; }
    const std::optional<ui::Color>& unSelectedColor() const { return unSelectedColor_; }
    void setUnSelectedColor(std::optional<ui::Color> color) { unSelectedColor_ = std::move(color); }
    std::shared_ptr<RVScrollViewMenuViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RVScrollViewMenuViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Scrolls title n towards the middle; an index without a title is ignored.
    void setScrollViewOffsetWithIndexPath(const ui::IndexPath& indexPath);
    void setScrollViewOffsetX(long index);
    // Follows a paging gesture towards title `index`, `scale` of the way there.
    void setNextTitleStateWithIndexAndScaleIsLeft(long index, double scale, bool isLeft);

    // The width a title is measured at (18-point system font), without the 5-point margin.
    static ui::Float measuredWidth(const std::string& title);

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    long bottomOriginX() const { return bottomOriginX_; }
    const std::optional<ui::IndexPath>& oldIndexPath() const { return oldIndexPath_; }

    void layoutSubviews() override;

    long numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& view, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& view,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    explicit RVScrollViewMenuView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void configureViews();
    std::shared_ptr<RVScrollViewMenuViewCell> loadedCell(long index) const;
    void reloadStrip();

    std::vector<std::string> dataSource_;
    std::weak_ptr<RVScrollViewMenuViewDelegate> delegate_;
    long spacing_ = 0;
    long leftSpacing_ = 0;
    long selectedIndex_ = 0;
    bool showBottomView_ = false;
    std::optional<ui::Color> unSelectedColor_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::View> bottomView_;
    long bottomOriginX_ = 0;
    std::optional<ui::IndexPath> oldIndexPath_;
};

class RVCollectionChildVCViewDelegate : public ui::ScrollViewDelegate {};

// A horizontal pager showing the views of a list of view controllers, one page each.
// It never makes them children of a controller: the host does that.
class RVCollectionChildVCView : public ui::View, public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kCellIdentifier = "RVCollectionChildVCViewCell";

    static std::shared_ptr<RVCollectionChildVCView> initWithFrame(const ui::Rect& frame);

    const std::vector<std::shared_ptr<ui::ViewController>>& dataSource() const { return dataSource_; }
    void setDataSource(std::vector<std::shared_ptr<ui::ViewController>> pages);
    long selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(long index);
    std::shared_ptr<RVCollectionChildVCViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RVCollectionChildVCViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }

    long numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& view, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& view,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    std::optional<ui::Float> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView& view,
                                                                                    ui::CollectionViewLayout& layout,
                                                                                    long section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    explicit RVCollectionChildVCView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::vector<std::shared_ptr<ui::ViewController>> dataSource_;
    std::weak_ptr<RVCollectionChildVCViewDelegate> delegate_;
    long selectedIndex_ = 0;
    std::shared_ptr<ui::CollectionView> collectionView_;
};

// setSelectedIndex's rule, shared by both: at or above `count` (or negative) the last
// entry, none gives 0.
long clampedMenuIndex(long index, std::size_t count);

}  // namespace kvr
