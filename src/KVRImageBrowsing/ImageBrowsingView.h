#pragma once
// A horizontally paged strip of remote pictures, one a page, with a "1/3" counter in the
// lower right corner; a tap opens the homework picture browser full screen at that page.
// The owner places and sizes it with its own constraints; it reports nothing back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HomeWork/Browser/HWPhoto.h"
#include "KVRImageBrowsing/ImageBrowsingCell.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class ImageBrowsingView : public ui::View,
                          public ui::CollectionViewDataSource,
                          public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr ui::Float kCounterWidth = 45;

    static std::shared_ptr<ImageBrowsingView> initWithData(const std::vector<std::string>& urls) {
        return ui::make<ImageBrowsingView>(urls);
    }

    // Changing the list later reloads neither the pages nor the counter.
    std::vector<std::string>& imageDataList() { return imageDataList_; }
    const std::shared_ptr<ui::CollectionView>& collectionView();
    const std::shared_ptr<ui::Label>& pageSizeLabel();
    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    std::shared_ptr<ImageBrowsingCell> currentCell() const { return currentCell_.lock(); }

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void layoutSubviews() override;

protected:
    explicit ImageBrowsingView(const std::vector<std::string>& urls) : ui::View(ui::Rect{}), imageDataList_(urls) {}
    void init() override;

private:
    void initBrowsingView();

    std::vector<std::string> imageDataList_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::Label> pageSizeLabel_;
    std::shared_ptr<ui::LayoutConstraint> counterWidth_, counterRight_;
    std::int64_t currentPageIndex_ = 0;
    std::weak_ptr<ImageBrowsingCell> currentCell_;
    std::shared_ptr<std::vector<HWPhotoPtr>> photoList_;
    ui::Size laidOutSize_{0, 0};
};

}  // namespace kvr
