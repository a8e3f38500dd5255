/*
 * Sits between the grid and the single thumbnail views. A slot reports a touch to the cell through
 * WTImagePickerAssetViewDelegate, and the cell repeats it to the grid through
 * WTImagePickerAssetCellDelegate with an index in place of the view. The number of slots is fixed
 * when the cell is made; only the photos, the mode and the ticks change on reuse.
 */
#pragma once
// One row of the web album grid: a fixed number of thumbnail slots; the slots' questions
// and reports go to the grid with the slot's index.

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/WTImagePickerController/WTImagePickerAssetView.h"
#include "Platform/UI/TableViewCell.h"

namespace kvr {

class WTImagePickerAssetCell;

// In multiple selection the first call comes before a tick and can refuse it, and the second
// follows a tick or untick that has already happened. The third comes only when one photo is
// picked at a time.
class WTImagePickerAssetCellDelegate {
public:
    virtual ~WTImagePickerAssetCellDelegate() = default;
    virtual bool assetCellCanSelectAssetAtIndex(WTImagePickerAssetCell& cell, std::size_t index) = 0;
    virtual void assetCellDidChangeAssetSelectionStateAtIndex(WTImagePickerAssetCell& cell, bool selected,
                                                              std::size_t index) = 0;
    virtual void assetCellDidPickedAssetAtIndex(WTImagePickerAssetCell& cell, std::size_t index) = 0;
};

class WTImagePickerAssetCell : public ui::TableViewCell, public WTImagePickerAssetViewDelegate {
public:
    // The only way to get a cell with slots: the constructor alone leaves it empty. The count and
    // the margin cannot be changed later, so a grid with a new row geometry needs new cells.
    static std::shared_ptr<WTImagePickerAssetCell> initWithStyleReuseIdentifierImageSizeNumberOfAssetsMargin(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, ui::Size imageSize, std::size_t numberOfAssets,
        ui::Float margin);

    std::shared_ptr<WTImagePickerAssetCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<WTImagePickerAssetCellDelegate>& d) { delegate_ = d; }
    const std::vector<ui::PhotoAssetPtr>& assets() const { return assets_; }
    void setAssets(std::vector<ui::PhotoAssetPtr> assets);
    void setAllowsMultipleSelection(bool on);
    void selectAssetAtIndex(std::size_t index);
    void deselectAssetAtIndex(std::size_t index);
    void selectAllAssets();
    void deselectAllAssets();
    std::shared_ptr<WTImagePickerAssetView> assetViewAtIndex(std::size_t index) const;
    // The cell never reads this. It is there for the owner, since the indexes given to the
    // delegate count only within one row.
    std::size_t row = 0;

    bool assetViewCanBeSelected(WTImagePickerAssetView& view) override;
    void assetViewDidChangeSelectionState(WTImagePickerAssetView& view, bool selected) override;
    void assetViewDidPicked(WTImagePickerAssetView& view) override;

protected:
    WTImagePickerAssetCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}

private:
    void addAssetViews();
    // Weak, because the delegate is the grid whose table holds this cell.
    std::weak_ptr<WTImagePickerAssetCellDelegate> delegate_;
    // Keeps the full list it was given, even if that is longer than the row has slots.
    std::vector<ui::PhotoAssetPtr> assets_;
    // In left-to-right order: slots_[i] has tag i + 1.
    std::vector<std::shared_ptr<WTImagePickerAssetView>> slots_;
    ui::Size imageSize_;
    std::size_t numberOfAssets_ = 0;
    ui::Float margin_ = 0;
    bool allowsMultipleSelection_ = false;
};

}  // namespace kvr
