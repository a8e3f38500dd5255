/*
 * Lists the albums held by DataManager and opens the tapped one in a SelectImagesViewController.
 * The screen keeps no album data of its own: row count, cells and taps all read the manager's
 * album array, and the table is reloaded on each appearance so that counts changed in a grid show
 * up on return. Covers may arrive after a cell has been reused, so each cell remembers which asset
 * it is waiting for.
 */
#include "KVRImagePicker/Controllers/RootImageViewController.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Base/Overlays/RVUIViewHelper.h"
#include "KVRImagePicker/Category/UIImageAsset.h"
#include "KVRImagePicker/Controllers/SelectImagesViewController.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "KVRImagePicker/Views/GroupListCell.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

// Built on first use, so viewWillAppear and viewDidLoad can both call it and share one table. The
// controller must already be owned by a shared pointer, since sharedAs hands it to the table as
// data source and delegate.
const std::shared_ptr<ui::TableView>& RootImageViewController::tableView() {
    if (tableView_) return tableView_;
    const ui::Rect s = ui::Screen::mainScreen().bounds();
    tableView_ = ui::TableView::create({0, 0, s.size.width, s.size.height - 44 - 64}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::white(0.906));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto footer = ui::View::create();
    footer->setBackgroundColor(ui::Color::white(0.906));
    tableView_->setTableFooterView(footer);
    tableView_->setDataSource(sharedAs<RootImageViewController>());
    tableView_->setDelegate(sharedAs<RootImageViewController>());
    return tableView_;
}

void RootImageViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white(0.906));
    navigationItem()->setTitle("相册");
    view()->addSubview(tableView());
}

// The empty-library prompt waits for isLoaded, because an album array that is still being filled
// also looks empty. In every other case a prompt left from an earlier appearance is taken away.
void RootImageViewController::viewWillAppear(bool) {
    tableView()->reloadData();
    auto data = DataManager::sharedDataManager();
    if (data->isLoaded() && data->assetGroupArrayByAlbum().empty())
        RVUIViewHelper::showPromptViewInViewTextTextLabelBlock(view(), kEmptyPhotoLibraryText);
    else
        RVUIViewHelper::removePromptViewInView(view());
}

long RootImageViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(DataManager::sharedDataManager()->assetGroupArrayByAlbum().size());
}

std::optional<ui::Float> RootImageViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    return 75;
}

// Measures text for a label. A width or height of 0 or less means no limit in that direction, and
// empty text returns a zero size without any layout.
ui::Size RootImageViewController::getSizeWithStringFontContentWidthContentHight(const std::string& text,
                                                                               const std::shared_ptr<ui::Font>& font,
                                                                               ui::Float width, ui::Float height) {
    if (text.empty()) return {0, 0};
    const ui::Float big = std::numeric_limits<float>::max();
    ui::TextAttributes attrs;
    attrs.font = font;
    const ui::Rect r = ui::TextLayout::boundingRectWithSizeOptionsAttributes(
        text, {width > 0 ? width : big, height > 0 ? height : big}, ui::StringDrawingUsesLineFragmentOrigin, attrs);
    // Rounded up, so that a label given this size is not narrower than its text: 83.2 becomes 84.
    return {std::ceil(r.size.width), std::ceil(r.size.height)};
}

ui::TableViewCellPtr RootImageViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<GroupListCell>(table.dequeueReusableCellWithIdentifier(GroupListCell::kReuseIdentifier));
    // The table has no cell to reuse at first, so one is made with the same identifier and can be
    // dequeued later.
    if (!cell) cell = GroupListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, GroupListCell::kReuseIdentifier);
    auto& albums = DataManager::sharedDataManager()->assetGroupArrayByAlbum();
    // The table may ask for a row the array no longer has. It still needs a cell, so the unfilled
    // one is returned.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(albums.size())) return cell;
    const auto& album = albums[static_cast<std::size_t>(indexPath.row)];
    // The cover is the last photo in the album's list; an empty album has none.
    auto cover = album->assetArray().empty() ? nullptr : album->assetArray().back()->asset();
    // Set before the thumbnail is requested, as the check below compares against it. If the cell
    // is reused for another album while the picture is being decoded, coverAsset differs and the
    // late picture is dropped. The weak pointer keeps a pending decode from holding the cell.
    cell->coverAsset = cover;
    std::weak_ptr<GroupListCell> weak = cell;
    UIImageAsset::showThumbnailOfAsset(cell->imgView(), cover, [weak, cover] {
        auto c = weak.lock();
        return c && c->coverAsset == cover;
    });
    cell->nameLabel()->setText(album->name());
    // A 64-bit count has at most 20 digits, so with the two brackets and the terminator it needs
    // 23 characters and fits in 32.
    char countText[32];
    std::snprintf(countText, sizeof countText, "(%zu)", album->assetArray().size());
    cell->countLabel()->setText(countText);
    const auto chosen = album->selectedAssetArray().size();
    // The badge shows how many of this album's photos are chosen and is hidden at zero. Both
    // properties are set each time because the cell may come from another album.
    cell->selectedCountButton()->setHidden(chosen == 0);
    cell->selectedCountButton()->setTitleForState(std::to_string(chosen), ui::ControlStateNormal);
    ui::Rect name = cell->nameLabel()->frame();
    // The name is measured with no width limit, and only the label's width changes. The count
    // label is placed from the result, so this must come first: a name label at x 90 with a width
    // of 84 ends at 174, and the count starts at 179.
    name.size.width = getSizeWithStringFontContentWidthContentHight(album->name(), cell->nameLabel()->font(), 0, 75).width;
    cell->nameLabel()->setFrame(name);
    ui::Rect count = cell->countLabel()->frame();
    count.origin.x = name.maxX() + 5;
    cell->countLabel()->setFrame(count);
    return cell;
}

// The highlight is removed before the range check, so a row that is no longer in the array does
// not stay marked.
void RootImageViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPathAnimated(indexPath, true);
    auto& albums = DataManager::sharedDataManager()->assetGroupArrayByAlbum();
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(albums.size())) return;
    auto grid = SelectImagesViewController::create();
    // The album is set before the push, so the grid has its title and has begun to prepare its
    // photos when it slides in.
    grid->setGroupModel(albums[static_cast<std::size_t>(indexPath.row)]);
    grid->navigationItem()->setBackBarButtonItem(
        ui::BarButtonItem::initWithTitleStyleTargetAction("返回", ui::BarButtonItemStyle::Bordered, nullptr, nullptr));
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(grid, true);
}

}  // namespace kvr
