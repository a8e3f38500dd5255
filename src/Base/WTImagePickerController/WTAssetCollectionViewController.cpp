/*
 * Shows one album as a grid of thumbnails with a summary row below it, and lets the user pick one
 * photo or collect several. Cells report taps together with their stored row number, which maps a
 * slot back to an index in assets_; the multiple choice lives in selectedAssets_ and drives the
 * toolbar. The preview works on a copy with one flag per photo, and applyPendingChoices merges
 * those flags back on return or on done. viewDidLoad must run first, as it sets the row geometry
 * used by the table callbacks. Results go to the weakly held delegate.
 */
#include "Base/WTImagePickerController/WTAssetCollectionViewController.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Base/WTImagePickerController/WTPhotoPreviewController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

namespace {

const ui::Color kWtBlue = ui::Color::rgba(0, 0.49, 0.96);
constexpr ui::Float kWtToolbarHeight = 44;

// Lets a button have a different plain colour for each control state. Yields nullptr when no
// bitmap context can be made.
std::shared_ptr<ui::Image> wtSolidImage(const ui::Color& colour) {
    auto ctx = ui::GraphicsContext::createBitmap({46, 26}, 1, false);
    if (!ctx) return nullptr;
    ctx->setFillColor(colour);
    ctx->fillRect({0, 0, 46, 26});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

}  // namespace

std::shared_ptr<ui::Button> WTAssetCollectionViewController::cancelBarButton() {
    auto b = ui::Button::create({0, 0, 44, 32});
    b->setTitleForState(std::string("取消"), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    b->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateHighlighted);
    // Equal and opposite insets move the title 12 points to the right without narrowing its room.
    b->setTitleEdgeInsets({0, 12, 0, -12});
    return b;
}

std::pair<std::size_t, ui::Float> WTAssetCollectionViewController::rowGeometryForWidth(ui::Float width) {
    // A width of four thumbnails plus 30 points gives 4 a row and a margin of 30 / 3 = 10, if a
    // thumbnail is wider than 30. At least 1 is kept, because the row count divides by this
    // number.
    const auto n = std::max<std::size_t>(1, static_cast<std::size_t>(width / kThumbnailSide));
    // One slot a row has no gap to share.
    const ui::Float margin = n > 1 ? std::round((width - kThumbnailSide * static_cast<ui::Float>(n)) / static_cast<ui::Float>(n - 1)) : 0;
    return {n, margin};
}

// Filter 0 names photos and videos, 1 photos, 2 videos, and other values give no text. Only filter
// 1 words a count of zero differently: it reads "无照片".
std::string WTAssetCollectionViewController::summaryText(int filterType, std::uint64_t p, std::uint64_t v) {
    if (filterType == 0) return "共" + std::to_string(p) + "张照片，" + std::to_string(v) + "个视频";
    if (filterType == 1) return p > 0 ? "共" + std::to_string(p) + "张照片" : "无照片";
    if (filterType == 2) return "共" + std::to_string(v) + "个视频";
    return "";
}

void WTAssetCollectionViewController::setShowsCancelButton(bool on) {
    if (!on) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    auto button = cancelBarButton();
    // The navigation item holds the button and the button holds this closure, so a strong
    // reference would form a cycle and keep the controller alive.
    std::weak_ptr<WTAssetCollectionViewController> weak = sharedAs<WTAssetCollectionViewController>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancelButtonTouchAction();
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::initWithCustomView(button));
}

void WTAssetCollectionViewController::viewDidLoad() {
    if (auto nav = navigationController()) {
        nav->navigationBar()->setTranslucent(false);
        nav->navigationBar()->setBarTintColor(ThemeColorHelper::currentThemeColor());
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        nav->navigationBar()->setTitleTextAttributes(white);
    }
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    navigationItem()->setTitle(title());
    const ui::Rect b = view()->bounds();
    // These values must be in place before the table gets its data source, since row counts,
    // heights and cells are all worked out from them.
    const auto [n, margin] = rowGeometryForWidth(b.size.width);
    numberOfAssetsInRow_ = n;
    margin_ = margin;
    assetCellHeight_ = margin_ + kThumbnailSide;
    // Photos only in this library: the photo and all-assets filters list the same.
    if (filterType_ != 2) assets_ = group_.assets;
    // With multiple selection the table ends where the toolbar starts, so the last row isn't
    // covered.
    const ui::Float toolbarHeight = allowsMultipleSelection_ ? kWtToolbarHeight : 0;
    tableView_ = ui::TableView::create({0, 0, b.size.width, b.size.height - toolbarHeight}, ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(sharedAs<WTAssetCollectionViewController>());
    tableView_->setDelegate(sharedAs<WTAssetCollectionViewController>());
    view()->addSubview(tableView_);
    if (allowsMultipleSelection_) configBottomToolbar();
}

void WTAssetCollectionViewController::configBottomToolbar() {
    const ui::Rect b = view()->bounds();
    toolbar_ = ui::View::create({0, b.size.height - kWtToolbarHeight, b.size.width, kWtToolbarHeight});
    toolbar_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    toolbar_->setBackgroundColor(ui::Color::white(0.5));
    std::weak_ptr<WTAssetCollectionViewController> weak = sharedAs<WTAssetCollectionViewController>();
    // A top offset of 9 centres 26 points in the 44-point bar. The width is provisional:
    // updateDoneBtnTitleAndWidth sets the final one.
    doneBtn_ = ui::Button::create({b.size.width - 46 - 10, 9, 46, 26});
    doneBtn_->setTag(kDoneButtonTag);
    doneBtn_->setBackgroundImageForState(wtSolidImage(kWtBlue), ui::ControlStateNormal);
    doneBtn_->setBackgroundImageForState(wtSolidImage(ui::Color::rgba(0, 0.46, 0.80)), ui::ControlStateHighlighted);
    doneBtn_->setBackgroundImageForState(wtSolidImage(ui::Color::clear()), ui::ControlStateDisabled);
    doneBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    doneBtn_->setTitleColorForState(ui::Color::white(0.5), ui::ControlStateDisabled);
    doneBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    doneBtn_->layer()->setCornerRadius(3);
    doneBtn_->layer()->setBorderWidth(1);
    doneBtn_->setClipsToBounds(true);
    doneBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->doneBtnTouched();
        },
        ui::ControlEventTouchUpInside);
    // Only the prefix is asked for here; the count is added on each update. Without a delegate the
    // prefix keeps its present value.
    if (auto d = delegate_.lock()) doneBtnTitle_ = d->assetCollectionViewControllerTitleForToolbarDoneButton(*this, *doneBtn_);
    previewBtn_ = ui::Button::create({10, 9, 46, 26});
    previewBtn_->setTag(kPreviewButtonTag);
    previewBtn_->setBackgroundColor(ui::Color::clear());
    previewBtn_->setBackgroundImageForState(wtSolidImage(kWtBlue), ui::ControlStateHighlighted);
    previewBtn_->setTitleForState(std::string("预览"), ui::ControlStateNormal);
    previewBtn_->setTitleColorForState(kWtBlue, ui::ControlStateNormal);
    previewBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateHighlighted);
    previewBtn_->setTitleColorForState(ui::Color::white(0.5), ui::ControlStateDisabled);
    previewBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    previewBtn_->layer()->setCornerRadius(3);
    previewBtn_->layer()->setBorderWidth(1);
    previewBtn_->setClipsToBounds(true);
    previewBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->previewBtnTouched();
        },
        ui::ControlEventTouchUpInside);
    toolbar_->addSubview(doneBtn_);
    toolbar_->addSubview(previewBtn_);
    view()->addSubview(toolbar_);
    // Comes last because it needs both buttons, the bar and the prefix; it also gives the borders
    // their first colour.
    updateToolbarButtons();
}

// Decides whether a count is enough to finish with. With a minimum of 2, one photo fails and two
// pass; with no minimum set, one is enough.
bool WTAssetCollectionViewController::passesDoneRule(std::uint64_t c) const {
    return limitsMinimum_ ? c >= minimum_ : c > 0;
}

void WTAssetCollectionViewController::updateDoneBtnTitleAndWidth(std::uint64_t c) {
    if (!doneBtn_) return;
    const std::string title = doneBtnTitle_ + "(" + std::to_string(c) + "/" + std::to_string(maximum_) + ")";
    doneBtn_->setTitleForState(title, ui::ControlStateNormal);
    // A text 50.2 points wide gives 51 + 13 = 64; in a 320-point bar the button then starts at 320
    // - 64 - 10 = 246, so its right edge stays 10 points in as the title grows.
    const ui::Float w = std::ceil(ui::TextLayout::sizeWithFont(title, doneBtn_->titleLabel()->font()).width) + 13;
    const ui::Float toolbarWidth = toolbar_ ? toolbar_->bounds().size.width : view()->bounds().size.width;
    doneBtn_->setFrame({toolbarWidth - w - 10, 9, w, 26});
}

void WTAssetCollectionViewController::updateToolbarButtons() {
    // The buttons are made in configBottomToolbar, so without multiple selection this does
    // nothing.
    if (!doneBtn_) return;
    previewBtn_->setHidden(false);
    const std::uint64_t c = selectedAssets_ ? selectedAssets_->size() : 0;
    const bool ok = passesDoneRule(c);
    for (const auto& b : {doneBtn_, previewBtn_}) {
        b->setEnabled(ok);
        b->layer()->setBorderColor(ok ? kWtBlue : ui::Color::white(0.5));
    }
    updateDoneBtnTitleAndWidth(c);
}

// Counts the marks of the preview and not selectedAssets_, which stays unchanged until the marks
// are merged. The preview button is hidden, as its page is already open.
void WTAssetCollectionViewController::updateToolbarButtonsForPreviewMode() {
    if (!doneBtn_) return;
    previewBtn_->setHidden(true);
    const bool ok = passesDoneRule(validSelectedCountInPreview_);
    doneBtn_->setEnabled(ok);
    doneBtn_->layer()->setBorderColor(ok ? kWtBlue : ui::Color::white(0.5));
    updateDoneBtnTitleAndWidth(validSelectedCountInPreview_);
}

void WTAssetCollectionViewController::alertToTouchDoneBtn() {
    SystemAlertView::create("温馨提示", "最多只能选择" + std::to_string(maximum_) + "张照片", "确定")->show();
}

bool WTAssetCollectionViewController::isAssetSelected(const ui::PhotoAssetPtr& asset) const {
    return selectedAssets_ && indexOfAssetInAssetsOrderedSet(asset, *selectedAssets_).has_value();
}

std::optional<std::size_t> WTAssetCollectionViewController::indexOfAssetInAssetsOrderedSet(
    const ui::PhotoAssetPtr& asset, const WTSelectedAssets& set) const {
    if (!asset) return std::nullopt;
    // The same photo seen through two albums is one choice: identity is its address.
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set[i] && set[i]->url() == asset->url()) return i;
    return std::nullopt;
}

long WTAssetCollectionViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    const std::size_t n = numberOfAssetsInRow_;
    // Rounds up and adds the summary row: 10 photos at 4 a row give (10 + 3) / 4 = 3, plus 1 = 4
    // rows. An empty album still has 1.
    return static_cast<long>((assets_.size() + n - 1) / n + 1);
}

std::optional<ui::Float> WTAssetCollectionViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    return ip.row == tableViewNumberOfRowsInSection(table, 0) - 1 ? summaryCellHeight_ : assetCellHeight_;
}

ui::TableViewCellPtr WTAssetCollectionViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    const long rows = tableViewNumberOfRowsInSection(table, 0);
    if (ip.row == rows - 1) {
        auto cell = table.dequeueReusableCellWithIdentifier("SummaryCell");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "SummaryCell");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->setBackgroundColor(ui::Color::clear());
            // Footer and text are set when the cell is first built, and a reused cell keeps them.
            // The video count is 0 because the library holds photos only.
            auto footer = WTImagePickerFooterView::create({0, 0, view()->bounds().size.width, 48});
            if (showsFooterDescription_)
                footer->titleLabel()->setText(summaryText(filterType_, group_.assets.size(), 0));
            cell->contentView()->addSubview(footer);
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<WTImagePickerAssetCell>(table.dequeueReusableCellWithIdentifier("AssetCell"));
    if (!cell) {
        cell = WTImagePickerAssetCell::initWithStyleReuseIdentifierImageSizeNumberOfAssetsMargin(
            ui::TableViewCellStyle::Default, "AssetCell", {kThumbnailSide, kThumbnailSide}, numberOfAssetsInRow_, margin_);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::whiteColor());
        cell->setDelegate(std::weak_ptr<WTImagePickerAssetCellDelegate>(sharedAs<WTAssetCollectionViewController>()));
        cell->setAllowsMultipleSelection(allowsMultipleSelection_);
    }
    // Must be renewed on each reuse: the selection callbacks compute the photo's index from it.
    cell->row = static_cast<std::size_t>(ip.row);
    const std::size_t first = cell->row * numberOfAssetsInRow_;
    // The last photo row may be short: with 10 photos at 4 a row, row 2 starts at 8 and k is
    // min(4, 2) = 2. The inner min keeps the unsigned subtraction from wrapping when first lies
    // past the end.
    const std::size_t k = std::min(numberOfAssetsInRow_, assets_.size() - std::min(first, assets_.size()));
    for (std::size_t i = 0; i < k; ++i) {
        // Both branches are needed, since a reused cell may still carry the marks of its former
        // row.
        if (isAssetSelected(assets_[first + i])) cell->selectAssetAtIndex(i);
        else cell->deselectAssetAtIndex(i);
    }
    cell->setAssets({assets_.begin() + static_cast<std::ptrdiff_t>(first),
                     assets_.begin() + static_cast<std::ptrdiff_t>(first + k)});
    return cell;
}

bool WTAssetCollectionViewController::assetCellCanSelectAssetAtIndex(WTImagePickerAssetCell&, std::size_t) {
    // The limit matters only for multiple selection with a maximum. With a maximum of 9, a photo
    // is allowed while 8 are chosen and refused with an alert once there are 9.
    if (!allowsMultipleSelection_ || !limitsMaximum_) return true;
    if (selectedAssets_ && selectedAssets_->size() < maximum_) return true;
    alertToTouchDoneBtn();
    return false;
}

void WTAssetCollectionViewController::assetCellDidChangeAssetSelectionStateAtIndex(WTImagePickerAssetCell& cell,
                                                                                   bool selected, std::size_t index) {
    const std::size_t at = cell.row * numberOfAssetsInRow_ + index;
    // With no such photo, or no set to store it in, the mark is taken back, so the cell doesn't
    // show a choice that wasn't recorded.
    if (at >= assets_.size() || !selectedAssets_) {
        cell.deselectAssetAtIndex(index);
        return;
    }
    const auto& asset = assets_[at];
    if (selected) {
        selectedAssets_->push_back(asset);
    } else {
        auto found = indexOfAssetInAssetsOrderedSet(asset, *selectedAssets_);
        if (!found) return;
        selectedAssets_->erase(selectedAssets_->begin() + static_cast<std::ptrdiff_t>(*found));
    }
    updateToolbarButtons();
}

void WTAssetCollectionViewController::assetCellDidPickedAssetAtIndex(WTImagePickerAssetCell& cell, std::size_t index) {
    const std::size_t at = cell.row * numberOfAssetsInRow_ + index;
    // An empty slot in the last row maps to an index past the end and is ignored.
    if (at >= assets_.size()) return;
    if (auto d = delegate_.lock()) d->assetCollectionViewControllerDidFinishPickingAsset(*this, assets_[at]);
}

void WTAssetCollectionViewController::previewBtnTouched() {
    if (!selectedAssets_ || selectedAssets_->empty()) return;
    // The preview gets a copy, so a photo unmarked there stays on view and can be marked again.
    // Photos, flags and selectedAssets_ share the same indexes, so the set must not change until
    // the flags are merged.
    photosInPreview_ = *selectedAssets_;
    selectionsInPreview_ = std::vector<bool>(selectedAssets_->size(), true);
    validSelectedCountInPreview_ = selectedAssets_->size();
    std::weak_ptr<WTAssetCollectionViewController> weak = sharedAs<WTAssetCollectionViewController>();
    WTPhotoPreviewController::Source source;
    // The closures belong to the preview and hold the grid weakly; once the grid is gone they
    // report no photos.
    source.count = [weak] {
        auto self = weak.lock();
        return self && self->photosInPreview_ ? self->photosInPreview_->size() : std::size_t{0};
    };
    source.photoAtIndex = [weak](std::size_t i) -> ui::PhotoAssetPtr {
        auto self = weak.lock();
        if (!self || !self->photosInPreview_ || i >= self->photosInPreview_->size()) return nullptr;
        return (*self->photosInPreview_)[i];
    };
    source.isSelected = [weak](std::size_t i) {
        auto self = weak.lock();
        return self && self->selectionsInPreview_ && i < self->selectionsInPreview_->size() && (*self->selectionsInPreview_)[i];
    };
    source.selectionChanged = [weak](std::size_t i, bool on) {
        auto self = weak.lock();
        if (!self || !self->selectionsInPreview_ || i >= self->selectionsInPreview_->size()) return;
        // A repeated report of the same state must not move the count, or it would drift from the
        // flags and could wrap below 0.
        if ((*self->selectionsInPreview_)[i] == on) return;
        (*self->selectionsInPreview_)[i] = on;
        if (on) ++self->validSelectedCountInPreview_;
        else --self->validSelectedCountInPreview_;
        self->updateToolbarButtonsForPreviewMode();
    };
    auto browser = WTPhotoPreviewController::create(std::move(source));
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(browser, true);
    // The grid's toolbar stays over the preview, with done alone.
    if (toolbar_) {
        // There is one toolbar, moved between the two views; viewWillAppear takes it back. Its
        // width and top edge are refitted to the preview's view.
        browser->view()->addSubview(toolbar_);
        ui::Rect f = toolbar_->frame();
        f.origin.y = browser->view()->bounds().size.height - kWtToolbarHeight;
        f.size.width = browser->view()->bounds().size.width;
        toolbar_->setFrame(f);
    }
    updateToolbarButtonsForPreviewMode();
}

// Removes from the selection the photos unmarked in the preview and ends the preview state.
// Clearing the flags makes a second call return at once.
void WTAssetCollectionViewController::applyPendingChoices() {
    if (!selectionsInPreview_ || !selectedAssets_) return;
    // Runs from the back so that an erase doesn't shift the indexes still to come: with A, B, C
    // and only A marked, C goes first, then B.
    for (std::size_t i = selectionsInPreview_->size(); i-- > 0;)
        if (!(*selectionsInPreview_)[i] && i < selectedAssets_->size())
            selectedAssets_->erase(selectedAssets_->begin() + static_cast<std::ptrdiff_t>(i));
    photosInPreview_.reset();
    selectionsInPreview_.reset();
}

void WTAssetCollectionViewController::viewWillAppear(bool) {
    // Flags that still exist mean the user is coming back from the preview. The merge comes before
    // the reload and the toolbar update, which both read the merged set. Returning early keeps the
    // grid from jumping to its end.
    if (allowsMultipleSelection_ && selectionsInPreview_) {
        applyPendingChoices();
        if (toolbar_) {
            view()->addSubview(toolbar_);
            toolbar_->setFrame({0, view()->bounds().size.height - kWtToolbarHeight, view()->bounds().size.width, kWtToolbarHeight});
        }
        tableView_->reloadData();
        updateToolbarButtons();
        return;
    }
    // In other cases the grid opens at its end, with the summary row at the bottom and no
    // animation.
    tableView_->reloadData();
    const long rows = tableViewNumberOfRowsInSection(*tableView_, 0);
    if (rows > 0)
        tableView_->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForRowInSection(rows - 1, 0),
                                                                   ui::TableViewScrollPosition::Bottom, false);
}

void WTAssetCollectionViewController::doneBtnTouched() {
    BaseHelper::showProgressLoading();
    // The delegate may let go of this controller during the call, so a local reference holds it
    // until the end.
    auto keep = sharedAs<WTAssetCollectionViewController>();
    // The same button serves grid and preview. When the preview is on top, its marks are merged
    // first, so the delegate gets the final set.
    if (auto nav = navigationController(); nav && std::dynamic_pointer_cast<WTPhotoPreviewController>(nav->topViewController()))
        applyPendingChoices();
    // With no set to hand over, the delegate gets an empty one.
    if (auto d = delegate_.lock())
        d->assetCollectionViewControllerDidFinishPickingAssets(*this, selectedAssets_ ? *selectedAssets_ : WTSelectedAssets{});
    BaseHelper::hideProgressHud();
}

void WTAssetCollectionViewController::cancelButtonTouchAction() {
    if (auto d = delegate_.lock()) d->assetCollectionViewControllerDidCancel(*this);
}

}  // namespace kvr
