/*
 * Ties a table of photo rows to the picker that opened it. WTImagePickerController creates a grid
 * for the album to open, fills in the setters and then pushes it. Rows are WTImagePickerAssetCell
 * objects, whose questions and reports come back through the assetCell overrides. Results leave
 * through a weakly held delegate. The ticked list is held by shared pointer, so ticks made in one
 * album's grid are in the list the next grid receives.
 */
#pragma once
// The web album picker's grid of one album: rows of square thumbnails and a summary row.
// Several at once: ticks up to the maximum (with its alert), a preview of the ticked
// photos, and a toolbar whose done button reads "<title>(count/max)". One at a time: a tap
// picks the photo.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/WTImagePickerController/WTImagePickerAssetCell.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class Button;
}

namespace kvr {

class WTAssetCollectionViewController;
class WTImagePickerFooterView;

// The picker implements this and passes the results on to its own delegate, turning photos into
// media infos in the order given. None of its implementations closes the screen, so that is left
// to whoever receives the result.
class WTAssetCollectionViewControllerDelegate {
public:
    virtual ~WTAssetCollectionViewControllerDelegate() = default;
    virtual void assetCollectionViewControllerDidFinishPickingAsset(WTAssetCollectionViewController& grid,
                                                                    const ui::PhotoAssetPtr& asset) = 0;
    virtual void assetCollectionViewControllerDidFinishPickingAssets(WTAssetCollectionViewController& grid,
                                                                     const std::vector<ui::PhotoAssetPtr>& assets) = 0;
    virtual void assetCollectionViewControllerDidCancel(WTAssetCollectionViewController& grid) = 0;
    // Returns the bare title without the count. With the picker's fallback title, three ticks and
    // a maximum of nine, the button reads "选取(3/9)".
    virtual std::string assetCollectionViewControllerTitleForToolbarDoneButton(WTAssetCollectionViewController& grid,
                                                                              ui::Button& button) = 0;
};

// The ticked photos in the order ticked; shared by every grid of one picker.
using WTSelectedAssets = std::vector<ui::PhotoAssetPtr>;

class WTAssetCollectionViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public WTImagePickerAssetCellDelegate {
public:
    static constexpr long kDoneButtonTag = 1080;
    static constexpr long kPreviewButtonTag = 1090;
    // Slots of this side have gaps only between them, since WTImagePickerAssetCell starts the
    // first one at x = 0. Four thumbnails take 314 of 320 points, so three gaps of 2 fill such a
    // row exactly.
    static constexpr ui::Float kThumbnailSide = 78.5;

    // The constructor is protected, so grids are made here and are owned by a shared_ptr from the
    // start, which the weak delegate links rely on.
    static std::shared_ptr<WTAssetCollectionViewController> create() { return ui::make<WTAssetCollectionViewController>(); }

    // Kept as a weak pointer: the grid does not keep its delegate alive, so the delegate needs
    // another owner for as long as results are expected.
    void setDelegate(const std::weak_ptr<WTAssetCollectionViewControllerDelegate>& d) { delegate_ = d; }
    void setAssetsGroup(const ui::PhotoAssetGroup& group) { group_ = group; }
    // Value 2 is the video filter in the picker, which then lists no album at all.
    void setFilterType(int type) { filterType_ = type; }
    // Shares the list and does not copy it: a change made through one holder is seen by the
    // others. The picker calls this only when several photos may be ticked, so in one-at-a-time
    // use the pointer stays null.
    void setSelectedAssets(std::shared_ptr<WTSelectedAssets> set) { selectedAssets_ = std::move(set); }
    const std::shared_ptr<WTSelectedAssets>& selectedAssets() const { return selectedAssets_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    // Each limit is a switch plus a number, set by separate calls. The picker passes on both parts
    // of each, whether the switch is on or not.
    void setLimitsMinimumNumberOfSelection(bool on) { limitsMinimum_ = on; }
    void setMinimumNumberOfSelection(std::uint64_t n) { minimum_ = n; }
    void setLimitsMaximumNumberOfSelection(bool on) { limitsMaximum_ = on; }
    void setMaximumNumberOfSelection(std::uint64_t n) { maximum_ = n; }
    void setShowsCancelButton(bool on);
    // The white "取消" bar button of the picker's screens.
    static std::shared_ptr<ui::Button> cancelBarButton();
    void setShowsFooterDescription(bool on) { showsFooterDescription_ = on; }
    void setShowsHeaderButton(bool on) { showsHeaderButton_ = on; }

    const std::vector<ui::PhotoAssetPtr>& assets() const { return assets_; }
    std::size_t numberOfAssetsInRow() const { return numberOfAssetsInRow_; }
    ui::Float margin() const { return margin_; }
    ui::Float assetCellHeight() const { return assetCellHeight_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& doneBtn() const { return doneBtn_; }
    const std::shared_ptr<ui::Button>& previewBtn() const { return previewBtn_; }
    const std::shared_ptr<ui::View>& toolbar() const { return toolbar_; }
    // The summary text for photo and video counts under a filter.
    static std::string summaryText(int filterType, std::uint64_t photos, std::uint64_t videos);
    // Row geometry for a view width: slots per row and the rounded gap.
    static std::pair<std::size_t, ui::Float> rowGeometryForWidth(ui::Float width);

    void previewBtnTouched();
    void doneBtnTouched();
    void cancelButtonTouchAction();
    bool isAssetSelected(const ui::PhotoAssetPtr& asset) const;
    // Position 0 is a valid answer, so callers must test the optional itself and not the number
    // inside it.
    std::optional<std::size_t> indexOfAssetInAssetsOrderedSet(const ui::PhotoAssetPtr& asset,
                                                             const WTSelectedAssets& set) const;
    void updateToolbarButtons();
    void updateToolbarButtonsForPreviewMode();
    void updateDoneBtnTitleAndWidth(std::uint64_t count);
    void alertToTouchDoneBtn();
    bool passesDoneRule(std::uint64_t count) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    // In these three overrides the index counts slots within the given cell, from 0 at the left,
    // and not photos in the album. The cell's row is needed as well to find the photo.
    bool assetCellCanSelectAssetAtIndex(WTImagePickerAssetCell& cell, std::size_t index) override;
    void assetCellDidChangeAssetSelectionStateAtIndex(WTImagePickerAssetCell& cell, bool selected,
                                                      std::size_t index) override;
    void assetCellDidPickedAssetAtIndex(WTImagePickerAssetCell& cell, std::size_t index) override;

protected:
    WTAssetCollectionViewController() = default;

private:
    void configBottomToolbar();
    void applyPendingChoices();

    std::weak_ptr<WTAssetCollectionViewControllerDelegate> delegate_;
    ui::PhotoAssetGroup group_;
    int filterType_ = 0;
    // Null until setSelectedAssets is called.
    std::shared_ptr<WTSelectedAssets> selectedAssets_;
    bool allowsMultipleSelection_ = false, limitsMinimum_ = false, limitsMaximum_ = false;
    std::uint64_t minimum_ = 0, maximum_ = 0;
    bool showsFooterDescription_ = false, showsHeaderButton_ = false;
    std::vector<ui::PhotoAssetPtr> assets_;
    std::shared_ptr<ui::TableView> tableView_;
    // Starts at 1 rather than 0, so the count is a usable divisor even before any width is known.
    std::size_t numberOfAssetsInRow_ = 1;
    // The row height starts as the bare thumbnail side. Slots are placed margin_ below the top of
    // their cell, so a row that shows them whole needs the side plus the margin: 80.5 for a margin
    // of 2.
    ui::Float margin_ = 0, assetCellHeight_ = kThumbnailSide, summaryCellHeight_ = 48;
    std::shared_ptr<ui::View> toolbar_;
    std::shared_ptr<ui::Button> doneBtn_, previewBtn_;
    std::string doneBtnTitle_;
    // Disengaged at first, which is a different state from holding an empty list. The same holds
    // for the flags below.
    std::optional<std::vector<ui::PhotoAssetPtr>> photosInPreview_;
    std::optional<std::vector<bool>> selectionsInPreview_;
    std::uint64_t validSelectedCountInPreview_ = 0;
};

}  // namespace kvr
