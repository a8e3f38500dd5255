#pragma once
// Remote photos as a grid of 75-point thumbnails in a collection view that does not
// scroll: as many to a line as whole 80-point columns fit the width it was made with, and
// it sizes itself to hold them all. A touched thumbnail goes to the delegate when it takes
// it, else opens the zooming viewer. LoadImage reads one picture's addresses.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"

namespace kvr {

class ImageModel;
class GridPhotoCollectionView;

class GridPhotoCollectionViewDelegate {
public:
    virtual ~GridPhotoCollectionViewDelegate() = default;
    virtual std::optional<ui::Size> gridPhotoCollectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                        ui::CollectionViewLayout&,
                                                                                        const ui::IndexPath&) {
        return std::nullopt;
    }
    // True when the delegate takes the touch (the grid then opens nothing).
    virtual bool gridPhotoCollectionViewDidSelectItemAtIndexPath(GridPhotoCollectionView&, const ui::IndexPath&) {
        return false;
    }
};

// The addresses of one picture from a record ("avatar" wins over "original", "avatarThumb"
// over "thumb"; empty texts count as absent); none when neither address is given.
struct LoadImage {
    std::optional<std::string> originPicURL, thumbPicURL;
    std::shared_ptr<ui::Image> originPicImage, thumbPicImage;
    static std::optional<LoadImage> initWithDictionary(const std::map<std::string, std::string>& dictionary);
};

class GridPhotoCollectionView : public ui::View,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<GridPhotoCollectionView> initWithFrame(const ui::Rect& frame) {
        return ui::make<GridPhotoCollectionView>(frame);
    }
    static double getGridPhotoCollectionViewHeightWithPhotoUrlsArrayAndViewFrameWidth(std::size_t count, double width);

    const std::vector<std::shared_ptr<ImageModel>>& photoURLs() const { return photoURLs_; }
    void setPhotoURLs(std::vector<std::shared_ptr<ImageModel>> photos);
    void refrshGridViews();
    std::int64_t rowCount() const;
    std::int64_t cols() const { return cols_; }
    void setGridPhotoDelegate(const std::weak_ptr<GridPhotoCollectionViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::CollectionView>& collectionView();

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView& collectionView,
                                                                                      ui::CollectionViewLayout& layout,
                                                                                      long section) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;

protected:
    explicit GridPhotoCollectionView(const ui::Rect& frame) : ui::View(frame), initCollectionViewWidth_(frame.size.width) {}
    void init() override;

private:
    std::vector<std::shared_ptr<ImageModel>> photoURLs_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout_;
    std::int64_t cols_ = 0;
    double initCollectionViewWidth_ = 0;
    std::weak_ptr<GridPhotoCollectionViewDelegate> delegate_;
};

}  // namespace kvr
