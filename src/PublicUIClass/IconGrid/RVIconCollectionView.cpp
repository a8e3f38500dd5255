/*
 * Shows a shared list of icon models as a vertical grid or a paged strip, acting as data source
 * and delegate of its collection view. The factories pass settings to the constructor, and init
 * then builds the layout, cell factories and wiring. setDataSource keeps the list, trims and
 * appends the add item and, in horizontal mode, rebuilds the page dots, but leaves the reload to
 * the caller. After that the collection view asks for counts and cells by row, while scroll and
 * tap callbacks move the selected dot and notify the observer. The small-corner variant fills its
 * cells differently.
 */
#include "PublicUIClass/IconGrid/RVIconCollectionView.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/IconGrid/HorizontalFlowLayout.h"
#include "PublicUIClass/IconGrid/RVIconCollectionCell.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// Serves both as the factories' default and as the fallback for a 0 by 0 size given to the
// constructor.
const ui::Size kDefaultCellSize{75, 75};

// Looks at the scheme alone and ignores case, so text starting with "HTTPS:" counts while
// "add_icon" does not. Cell filling uses this to load web pictures even when local icons are
// switched on.
bool isWebAddress(const std::string& text) {
    std::string lower = pf::Text::lowercase(text);
    return lower.starts_with("http:") || lower.starts_with("https:");
}

// Rounds the corners of the picture itself at the target size. A null image gives null, so a
// missing theme picture never reaches the image helper.
std::shared_ptr<ui::Image> clipped(const std::shared_ptr<ui::Image>& image, ui::Size size, long radius) {
    if (!image) return nullptr;
    return UIImageCategory::createRoundedRectImageSizeRadius(image, size, radius);
}

// Gives nullptr for any other kind of cell, so callers test it before touching the icon, flag or
// label. The raw pointer is good only while the caller holds the cell.
RVIconCollectionCell* iconCell(const ui::CollectionViewCellPtr& cell) {
    return dynamic_cast<RVIconCollectionCell*>(cell.get());
}

}  // namespace

// A size of 0 by 0 selects the default; a size with just one zero side, such as 0 by 60, is kept
// as given. A paddingTop of 0 is a marker too, read later in init.
RVIconCollectionView::RVIconCollectionView(const ui::Rect& frame, bool addIcon, bool isHorizontal, ui::Size cellSize,
                                           ui::Float paddingTop)
    : View(frame),
      addIcon_(addIcon),
      isHorizontal_(isHorizontal),
      cellSize_(cellSize.width == 0 && cellSize.height == 0 ? kDefaultCellSize : cellSize),
      paddingTop_(paddingTop) {}

std::shared_ptr<RVIconCollectionView> RVIconCollectionView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RVIconCollectionView>(frame, false, false, kDefaultCellSize, 0.0);
}

std::shared_ptr<RVIconCollectionView> RVIconCollectionView::initWithFrameAddIcon(const ui::Rect& frame, bool addIcon) {
    return ui::make<RVIconCollectionView>(frame, addIcon, false, kDefaultCellSize, 0.0);
}

std::shared_ptr<RVIconCollectionView> RVIconCollectionView::initWithFrameIsHorizontal(const ui::Rect& frame,
                                                                                     bool isHorizontal) {
    return ui::make<RVIconCollectionView>(frame, false, isHorizontal, kDefaultCellSize, 0.0);
}

std::shared_ptr<RVIconCollectionView> RVIconCollectionView::initWithFrameCellSizePaddingTopIsHorizontal(
    const ui::Rect& frame, ui::Size cellSize, ui::Float paddingTop, bool isHorizontal) {
    return ui::make<RVIconCollectionView>(frame, false, isHorizontal, cellSize, paddingTop);
}

void RVIconCollectionView::init() {
    View::init();
    const ui::Size size = frame().size;
    // Gives the grid its add item before any list is set. Without the add icon dataSource_ stays
    // null, which the row count treats as zero.
    if (addIcon_) {
        dataSource_ = std::make_shared<ItemList>();
        appendAddItem();
    }
    currentPage_ = 0;

    std::shared_ptr<ui::CollectionViewFlowLayout> layout;
    if (isHorizontal_) {
        // A paddingTop_ of 0 selects the centred padding. rebuildDots reads the padding back from
        // this layout, so the page count follows the value really in use.
        auto paged = HorizontalFlowLayout::create();
        paged->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
        paged->setItemSize(cellSize_);
        // The default centres the rows that fit; one row when the strip is low.
        paged->setPaddingTop(paddingTop_ != 0 ? paddingTop_
                                              : HorizontalPageGeometry::centredPaddingTop(size.height, cellSize_.height));
        layout = paged;
    } else {
        layout = ui::CollectionViewFlowLayout::create();
        layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    }
    iconCollectionView_ = ui::CollectionView::create(ui::Rect(0, 0, size.width, size.height), layout);
    iconCollectionView_->setBackgroundColor(ui::Color::whiteColor());
    if (isHorizontal_) {
        iconCollectionView_->setPagingEnabled(true);
        iconCollectionView_->setShowsHorizontalScrollIndicator(false);
    }
    // The size is copied into the factory, so the factory holds no reference back to this view.
    const ui::Size cell = cellSize_;
    auto factory = [cell] { return RVIconCollectionCell::create(ui::Rect(0, 0, cell.width, cell.height)); };
    // Two identifiers share one factory to keep separate reuse pools: the base class fills the add
    // cell in its own way, and that cell is then not handed back for an ordinary item.
    iconCollectionView_->registerCellFactoryForCellWithReuseIdentifier(factory, kItemCellIdentifier);
    iconCollectionView_->registerCellFactoryForCellWithReuseIdentifier(factory, kAddCellIdentifier);
    iconCollectionView_->setAllowsSelection(true);
    // sharedAs needs this view to be owned by a shared pointer already, which is why the wiring is
    // done here and not in the constructor.
    auto self = sharedAs<RVIconCollectionView>();
    iconCollectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    iconCollectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    addSubview(iconCollectionView_);
}

// The add item is an ordinary model recognised only by its title, kAddIconTitleNameText;
// setDataSource and lastObjIsAddIconWithIndexPath compare against that text. dataSource_ must not
// be null here.
void RVIconCollectionView::appendAddItem() {
    auto item = RVCollectionCellModel::create();
    item->iconName = std::string("add_icon");
    item->titleName = std::string(kAddIconTitleNameText);
    dataSource_->push_back(item);
}

void RVIconCollectionView::setDataSource(ItemListPtr list) {
    dataSource_ = std::move(list);
    // A null list becomes a fresh empty one, so the trimming and appending below have a list to
    // work on.
    if (!dataSource_) dataSource_ = std::make_shared<ItemList>();
    // Every trailing item with the marker title goes, so A, B, add, add shrinks to A, B before one
    // add item is put back. A null last element ends the trimming.
    if (addIcon_) {
        // Our own add items from an earlier setting of this list come off first.
        while (!dataSource_->empty() && dataSource_->back() && dataSource_->back()->titleName == kAddIconTitleNameText)
            dataSource_->pop_back();
    }
    if (isHorizontal_) rebuildDots(static_cast<long>(dataSource_->size()));
    if (addIcon_) appendAddItem();
}

void RVIconCollectionView::rebuildDots(long itemCount) {
    // The cast yields null when the collection view is absent or uses another layout; the padding
    // then counts as 0.
    auto paged = iconCollectionView_ ? std::dynamic_pointer_cast<HorizontalFlowLayout>(
                                           iconCollectionView_->collectionViewLayout())
                                     : nullptr;
    auto geometry = HorizontalPageGeometry::forBounds(frame().size, cellSize_, paged ? paged->paddingTop() : 0);
    pageCount_ = geometry.pagesForCount(itemCount);
    // The old row goes before the early return below, so a list that shrinks to a single page also
    // loses its dots and leaves dotView_ null.
    if (dotView_) {
        dotView_->removeFromSuperview();
        dotView_.reset();
    }
    if (pageCount_ <= 1) return;
    const ui::Size size = frame().size;
    dotView_ = ui::View::create(ui::Rect(0, size.height - 10, size.width, 5));
    auto gray = BaseHelper::themeImageWithImageName("grayDot");
    auto blue = BaseHelper::themeImageWithImageName("blueDot");
    for (long i = 0; i < pageCount_; ++i) {
        // Dots are 6 points wide and start every 11 points, which leaves gaps of 5.
        auto dot = ui::Button::create(ui::Rect(static_cast<ui::Float>(i) * 11, 0, 6, 6));
        dot->setImageForState(gray, ui::ControlStateNormal);
        dot->setImageForState(blue, ui::ControlStateSelected);
        dot->setUserInteractionEnabled(false);
        dot->setSelected(i == 0);
        dotView_->addSubview(dot);
    }
    // Replaces the initial choice of the first dot, so the marked page follows currentPage_ when a
    // new list is set.
    setSelectedDotViewWithIndex(currentPage_);
    // The last dot has no gap after it, hence the minus 5: three pages give 3 * 11 - 5 = 28, and
    // in a view 320 wide the row starts at (320 - 28) / 2 = 146.
    ui::Float width = 11 * static_cast<ui::Float>(pageCount_) - 5;
    dotView_->setFrame(ui::Rect((size.width - width) / 2, size.height - 10, width, 5));
    addSubview(dotView_);
}

// Visits each dot, so the earlier selection is cleared in the same pass. An index beyond the row
// leaves no dot selected.
void RVIconCollectionView::setSelectedDotViewWithIndex(long index) {
    if (!dotView_) return;
    const auto& dots = dotView_->subviews();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (auto* dot = dynamic_cast<ui::Button*>(dots[i].get())) dot->setSelected(static_cast<long>(i) == index);
    }
}

// The title is read while the add cell is being filled, so a cell already on screen changes only
// through the reload.
void RVIconCollectionView::setAddIconTitle(const std::optional<std::string>& title) {
    if (!title || NSStringCategory::isNullOrEmpty(*title)) return;
    addIconTitle_ = title;
    if (addIcon_) iconCollectionView_->reloadData();
}

// Does not look at addIcon_: a caller's own last item that carries the marker title is treated as
// the add item too.
bool RVIconCollectionView::lastObjIsAddIconWithIndexPath(const ui::IndexPath& indexPath) const {
    if (!dataSource_ || dataSource_->empty()) return false;
    if (indexPath.row != static_cast<long>(dataSource_->size()) - 1) return false;
    const auto& item = dataSource_->back();
    return item && item->titleName == kAddIconTitleNameText;
}

RVCollectionCellModelPtr RVIconCollectionView::itemAt(const ui::IndexPath& indexPath) const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (!dataSource_ || indexPath.row < 0 || indexPath.row >= static_cast<long>(dataSource_->size())) return nullptr;
    return (*dataSource_)[static_cast<std::size_t>(indexPath.row)];
}

ui::CollectionViewCellPtr RVIconCollectionView::dequeue(ui::CollectionView& collectionView, const char* identifier,
                                                        const ui::IndexPath& indexPath) const {
    return collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(identifier, indexPath);
}

long RVIconCollectionView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return dataSource_ ? static_cast<long>(dataSource_->size()) : 0;
}

ui::CollectionViewCellPtr RVIconCollectionView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto item = itemAt(indexPath);
    // A null element still needs a cell, so a blank one of the usual size is returned.
    if (!item) return ui::CollectionViewCell::create(ui::Rect(0, 0, cellSize_.width, cellSize_.height));

    if (lastObjIsAddIconWithIndexPath(indexPath)) {
        auto cell = dequeue(collectionView, kAddCellIdentifier, indexPath);
        if (auto* c = iconCell(cell)) {
            if (const auto* name = std::get_if<std::string>(&item->iconName))
                c->iconImgView()->setImage(BaseHelper::themeImageWithImageName(*name));
            c->flagImgView()->setHidden(true);
            c->nameLabel()->setText(addIconTitle_.value_or(""));
        }
        return cell;
    }

    auto cell = dequeue(collectionView, kItemCellIdentifier, indexPath);
    auto* c = iconCell(cell);
    if (!c) return cell;
    const auto& icon = c->iconImgView();
    const ui::Size iconSize = icon->frame().size;
    // Half the width turns a square icon into a circle: 45 points give floor(22.5) = 22.
    const long circle = static_cast<long>(std::floor(iconSize.width / 2));
    // Plain text is taken as a theme picture name only when isLocalIcon_ is set; web addresses,
    // and all text otherwise, go to the loader. A ready image is clipped here, and an icon that is
    // neither falls through to the placeholder branches.
    if (const auto* text = std::get_if<std::string>(&item->iconName)) {
        if (isLocalIcon_ && !isWebAddress(*text)) {
            icon->setImage(clipped(BaseHelper::themeImageWithImageName(*text), iconSize, circle));
        } else {
            // The placeholder is stored in the model, so a later fill of the same item finds it
            // there without another lookup.
            if (!item->placeImg) item->placeImg = BaseHelper::themeImageWithImageName("person_chat");
            UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(icon, *text, item->placeImg);
        }
    } else if (const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&item->iconName)) {
        icon->setImage(clipped(*image, iconSize, circle));
    } else if (item->placeImg) {
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(icon, "", item->placeImg);
    } else {
        UIImageViewCategory::setCornerImageWithURLStr(icon, "");
    }
    // Flag and title are set for each item because a reused cell still carries those of the item
    // it showed before.
    c->flagImgView()->setHidden(!item->isShowRedImg);
    c->updateNameLabel(item->titleName.value_or(""));
    return cell;
}

void RVIconCollectionView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                  const ui::IndexPath& indexPath) {
    // Locking the weak observer into a local keeps it alive for the whole callback. An ordinary
    // tap passes this view, an add tap the inner collection view.
    auto observer = delegate();
    if (!observer) return;
    if (lastObjIsAddIconWithIndexPath(indexPath))
        observer->collectionViewAddItemAtIndexPath(collectionView, indexPath);
    else
        observer->collectionViewDidSelectItemAtIndexPath(*this, indexPath);
}

void RVIconCollectionView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const ui::Float width = frame().size.width;
    if (width <= 0) return;
    // Paging comes to rest on whole page widths, so the division gives the page: an offset of 640
    // in a view 320 wide is page 2, counted from 0.
    currentPage_ = static_cast<long>(std::trunc(scrollView.contentOffset().x / width));
    setSelectedDotViewWithIndex(currentPage_);
}

std::optional<ui::Size> RVIconCollectionView::collectionViewLayoutSizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) {
    return cellSize_;
}

std::optional<ui::EdgeInsets> RVIconCollectionView::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return ui::EdgeInsets{10, 0, 0, 0};
}

std::optional<ui::Float> RVIconCollectionView::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return 2;
}

std::optional<ui::Float> RVIconCollectionView::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return 2;
}

// --- RVSmallCornerIconCollectionView ---

std::shared_ptr<RVSmallCornerIconCollectionView> RVSmallCornerIconCollectionView::initWithFrameAddIcon(
    const ui::Rect& frame, bool addIcon) {
    return ui::make<RVSmallCornerIconCollectionView>(frame, addIcon, false, kDefaultCellSize, 0.0);
}

std::shared_ptr<RVSmallCornerIconCollectionView> RVSmallCornerIconCollectionView::initWithFrameIsHorizontal(
    const ui::Rect& frame, bool isHorizontal) {
    return ui::make<RVSmallCornerIconCollectionView>(frame, false, isHorizontal, kDefaultCellSize, 0.0);
}

// Draws add and ordinary cells from one reuse pool, and does not consult isLocalIcon_: text on an
// ordinary item goes to the loader whatever that switch says.
ui::CollectionViewCellPtr RVSmallCornerIconCollectionView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = dequeue(collectionView, kItemCellIdentifier, indexPath);
    auto item = itemAt(indexPath);
    auto* c = iconCell(cell);
    if (!item || !c) return cell;
    const auto& icon = c->iconImgView();
    const ui::Size iconSize = icon->frame().size;
    // One radius for clipped and loaded pictures alike, so their corners match.
    constexpr long kCorner = 8;
    if (lastObjIsAddIconWithIndexPath(indexPath)) {
        // The add picture is one of the app's own resource files.
        std::shared_ptr<ui::Image> picture;
        if (const auto* name = std::get_if<std::string>(&item->iconName))
            picture = RVImageHelper::imageFromBundleName("RVUtils", *name);
        icon->setImage(clipped(picture, iconSize, kCorner));
        // Clears the title a reused cell may have from an ordinary item. addIconTitle_ is not
        // shown in this variant.
        c->updateNameLabel("");
        return cell;
    }
    if (const auto* text = std::get_if<std::string>(&item->iconName)) {
        if (!item->placeImg) item->placeImg = BaseHelper::themeImageWithImageName("person_chat");
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImageRadius(icon, *text, item->placeImg, kCorner);
    } else if (const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&item->iconName)) {
        icon->setImage(clipped(*image, iconSize, kCorner));
    } else if (item->placeImg) {
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImageRadius(icon, "", item->placeImg, kCorner);
    } else {
        UIImageViewCategory::setCornerImageWithURLStrRadius(icon, "", kCorner);
    }
    c->updateNameLabel(item->titleName.value_or(""));
    return cell;
}

}  // namespace kvr
