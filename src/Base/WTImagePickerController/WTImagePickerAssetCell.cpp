/*
 * Builds a row of thumbnail slots once and then refills it with photos as the row is reused. Each
 * slot carries its position in its tag, and the cell turns that tag back into an index when it
 * passes the slot's touches on to its own delegate. Calls in the other direction, from the grid to
 * the slots, change the look without any report.
 */
#include "Base/WTImagePickerController/WTImagePickerAssetCell.h"

namespace kvr {

std::shared_ptr<WTImagePickerAssetCell> WTImagePickerAssetCell::initWithStyleReuseIdentifierImageSizeNumberOfAssetsMargin(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, ui::Size imageSize, std::size_t numberOfAssets,
    ui::Float margin) {
    auto cell = ui::make<WTImagePickerAssetCell>(style, reuseIdentifier);
    // addAssetViews reads these three fields, so they must be set before it runs.
    cell->imageSize_ = imageSize;
    cell->numberOfAssets_ = numberOfAssets;
    cell->margin_ = margin;
    cell->addAssetViews();
    return cell;
}

void WTImagePickerAssetCell::addAssetViews() {
    for (auto& s : slots_) s->removeFromSuperview();
    slots_.clear();
    for (std::size_t i = 0; i < numberOfAssets_; ++i) {
        // Slots step by width plus margin from x = 0: with 78.5 and 2 they start at 0, 80.5 and
        // 161. The margin also serves as the gap above the row.
        auto slot = WTImagePickerAssetView::create(
            {(imageSize_.width + margin_) * static_cast<ui::Float>(i), margin_, imageSize_.width, imageSize_.height});
        // The cell owns its slots, so their link back is weak; a strong one would keep both alive
        // for good.
        slot->setDelegate(std::weak_ptr<WTImagePickerAssetViewDelegate>(sharedAs<WTImagePickerAssetCell>()));
        // Tags start at 1, and the handlers below subtract 1 to get the index. Both sides must
        // change together.
        slot->setTag(static_cast<long>(i + 1));
        contentView()->addSubview(slot);
        slots_.push_back(slot);
    }
}

std::shared_ptr<WTImagePickerAssetView> WTImagePickerAssetCell::assetViewAtIndex(std::size_t index) const {
    return index < slots_.size() ? slots_[index] : nullptr;
}

// Slots beyond the photos are hidden: two photos in four slots leave slots 2 and 3 hidden. Tick
// state is not touched, so after a refill the caller must set it for the new photos.
void WTImagePickerAssetCell::setAssets(std::vector<ui::PhotoAssetPtr> assets) {
    assets_ = std::move(assets);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const bool shown = i < assets_.size();
        slots_[i]->setHidden(!shown);
        if (shown) slots_[i]->setAsset(assets_[i]);
    }
}

// Does not redraw the ticks. Set the mode first and select afterwards, because a slot decides on
// its overlay when it is selected.
void WTImagePickerAssetCell::setAllowsMultipleSelection(bool on) {
    allowsMultipleSelection_ = on;
    for (auto& s : slots_) s->setAllowsMultipleSelection(on);
}

// An index past the last slot is ignored. The delegate is not told, so the grid can restore ticks
// without hearing its own change back.
void WTImagePickerAssetCell::selectAssetAtIndex(std::size_t index) {
    if (auto s = assetViewAtIndex(index)) s->setAssetSelected(true);
}

void WTImagePickerAssetCell::deselectAssetAtIndex(std::size_t index) {
    if (auto s = assetViewAtIndex(index)) s->setAssetSelected(false);
}

// Hidden slots have no photo in this row, so they are passed over.
void WTImagePickerAssetCell::selectAllAssets() {
    for (auto& s : slots_)
        if (!s->isHidden()) s->setAssetSelected(true);
}

void WTImagePickerAssetCell::deselectAllAssets() {
    for (auto& s : slots_)
        if (!s->isHidden()) s->setAssetSelected(false);
}

// Without a delegate the answer is no, so nothing can be ticked.
bool WTImagePickerAssetCell::assetViewCanBeSelected(WTImagePickerAssetView& view) {
    auto d = delegate();
    return d && d->assetCellCanSelectAssetAtIndex(*this, static_cast<std::size_t>(view.tag() - 1));
}

void WTImagePickerAssetCell::assetViewDidChangeSelectionState(WTImagePickerAssetView& view, bool selected) {
    if (auto d = delegate()) d->assetCellDidChangeAssetSelectionStateAtIndex(*this, selected, static_cast<std::size_t>(view.tag() - 1));
}

void WTImagePickerAssetCell::assetViewDidPicked(WTImagePickerAssetView& view) {
    if (auto d = delegate()) d->assetCellDidPickedAssetAtIndex(*this, static_cast<std::size_t>(view.tag() - 1));
}

}  // namespace kvr
