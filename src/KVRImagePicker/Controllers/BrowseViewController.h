/*
 * Declares the pager's cell and its controller, which is also the collection view's data source
 * and delegate. The caller sets the photo list and the starting index before the view loads; from
 * then on the controller moves the index itself as scrolls settle. Pictures travel from the
 * background decode to the page as an image paired with its index, so that a late result can be
 * matched against the page on show.
 */
#pragma once
// The album picker's full-screen pager: one photo a page, a back button, and on every page
// a select button under the picker's maximum. A page shows the photo's small thumbnail at
// once and a sharper picture decoded off the main thread once a scroll settles on it.

#include <cstdint>
#include <memory>
#include <optional>

#include "KVRImagePicker/Module/ALAssetModel.h"
#include "KVRImagePicker/Module/ImagePickerImageModel.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace kvr {

// One page of the pager. The cell builds its views once in init, and the controller fills them
// again each time the cell is reused.
class BrowseViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<BrowseViewCell> create(const ui::Rect& frame = {}) { return ui::make<BrowseViewCell>(frame); }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Button>& selectedButton() const { return selectedButton_; }
    // The section this cell currently shows, or -1 before the controller has filled it.
    std::int64_t page = -1;

protected:
    explicit BrowseViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Button> selectedButton_;
};

class BrowseViewController : public ui::ViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<BrowseViewController> create() { return ui::make<BrowseViewController>(); }

    const ALAssetModelList& dataSource() const { return dataSource_; }
    // The list is taken by value, so the pager keeps its own: photos removed from the caller's
    // list later do not shift the page numbers here.
    void setDataSource(ALAssetModelList list) { dataSource_ = std::move(list); }
    std::int64_t currentIndex() const { return currentIndex_; }
    // Only stores the number. The pager is moved to it in viewDidLoad, so a call after that does
    // not scroll.
    void setCurrentIndex(std::int64_t index) { currentIndex_ = index; }
    bool isHiddenViews() const { return isHiddenViews_; }

    const std::shared_ptr<ui::View>& topView();
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    void backAction();
    void selectButton(ui::Button& button);
    // Pass the cell to fill, or nullptr to have the visible cell of the current page found once
    // the picture is ready.
    void loadFullScreenImage(const std::shared_ptr<BrowseViewCell>& cell);
    // Files over 512 KB decode as a 1024-pixel thumbnail, smaller ones full screen.
    static std::optional<ImagePickerImageModel> compressImageWithIndex(const ALAssetModelPtr& model, std::int64_t index);
    // Guards against late results; call it on the main thread, as it reads the collection view's
    // offset and drag state.
    bool isShouldUpdateImage(std::int64_t index) const;

    bool prefersStatusBarHidden() const override { return true; }
    void viewDidLoad() override;
    long numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    BrowseViewController() = default;

private:
    ALAssetModelList dataSource_;
    // Counts from 0 into dataSource_. Loads check it against the list's size, so an index outside
    // the list loads nothing.
    std::int64_t currentIndex_ = 0;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::View> topView_;
    // Set in viewDidLoad and cleared by the first cell filled, so that only that cell starts a
    // load of its own.
    bool isFirstLoadView_ = false;
    bool isHiddenViews_ = false;
};

}  // namespace kvr
