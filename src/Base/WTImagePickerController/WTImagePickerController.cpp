/*
 * Runs the album picker from the permission check to the delivered media infos. Albums arrive one
 * by one on the main queue; the first arrival builds the navigation container and presents it, and
 * later ones extend the album list. Each opened album gets a new grid from gridForGroup, and in
 * multiple selection the grids share one ticked list. Grid results come back through the delegate
 * callbacks, are turned into media infos and go to the picker's own delegate, which also has to
 * close the screen.
 */
#include "Base/WTImagePickerController/WTImagePickerController.h"
#include "Platform/UI/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextLayout.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

void WTImagePickerGroupCell::init() {
    ui::TableViewCell::init();
    posterImgView_ = ui::ImageView::create();
    posterImgView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    posterImgView_->setClipsToBounds(true);
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::fontWithNameSize("HelveticaNeue-Light", 16));
    countLabel_ = ui::Label::create();
    countLabel_->setFont(ui::Font::fontWithNameSize("HelveticaNeue-Light", 16));
    separatorLine_ = ui::View::create();
    separatorLine_->setBackgroundColor(ui::Color::white(2.0 / 3));
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{posterImgView_, titleLabel_, countLabel_, separatorLine_})
        contentView()->addSubview(v);
}

void WTImagePickerGroupCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size s = contentView()->bounds().size;
    const ui::Float m = 10, h = s.height;
    // One point is left free at the bottom for the separator: a content height of 56 gives a 55 by
    // 55 poster.
    posterImgView_->setFrame({0, 0, h - 1, h - 1});
    const ui::Float avail = s.width - 2 * m;
    auto measure = [avail](const std::shared_ptr<ui::Label>& l) {
        // Rounded up, because a label even a fraction narrower than its text would cut it short.
        return std::min(avail, std::ceil(ui::TextLayout::sizeWithFont(l->text(), l->font()).width));
    };
    ui::Float nameW = measure(titleLabel_);
    const ui::Float countW = measure(countLabel_);
    if (nameW + countW + m > avail) nameW = avail - countW - m;
    titleLabel_->setFrame({h - 1 + m, 0, nameW, h - 1});
    countLabel_->setFrame({titleLabel_->frame().maxX() + m, 0, countW, h - 1});
    separatorLine_->setFrame({0, bounds().size.height - 1, bounds().size.width, 1});
}

void WTImagePickerController::init() {
    ui::ViewController::init();
    navigationItem()->setTitle("相册");
    setShowsCancelButton(true);
}

void WTImagePickerController::setShowsCancelButton(bool on) {
    showsCancelButton_ = on;
    if (!on) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    // The button is kept by this controller's own navigation item, so its action holds the
    // controller weakly. A strong capture would form a cycle.
    auto button = WTAssetCollectionViewController::cancelBarButton();
    std::weak_ptr<WTImagePickerController> weak = sharedAs<WTImagePickerController>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancelButtonTouchAction();
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::initWithCustomView(button));
}

void WTImagePickerController::cancelButtonTouchAction() {
    if (auto d = delegate_.lock()) d->WTImagePickerControllerDidCancel(*this);
}

// Sets up everything before the grid is returned, so the settings are in place when its view
// loads. Every call makes a new grid; what carries over between albums is the shared ticked list.
std::shared_ptr<WTAssetCollectionViewController> WTImagePickerController::gridForGroup(const ui::PhotoAssetGroup& group) {
    auto grid = WTAssetCollectionViewController::create();
    grid->setAllowsMultipleSelection(allowsMultipleSelection_);
    // Without multiple selection the grid gets no list at all, and its pointer stays null.
    if (allowsMultipleSelection_) grid->setSelectedAssets(selectedAssets_);
    grid->setLimitsMinimumNumberOfSelection(limitsMinimum_);
    grid->setLimitsMaximumNumberOfSelection(limitsMaximum_);
    grid->setMinimumNumberOfSelection(minimum_);
    grid->setMaximumNumberOfSelection(maximum_);
    // The saved-photos album goes by a fixed name, not by the one the library gives. The album
    // list below uses the same rule, so change both together.
    grid->setTitle(group.savedPhotos ? std::string("相机胶卷") : group.name);
    grid->setDelegate(std::weak_ptr<WTAssetCollectionViewControllerDelegate>(sharedAs<WTImagePickerController>()));
    grid->setAssetsGroup(group);
    grid->setFilterType(filterType_);
    grid->setShowsCancelButton(showsCancelButton_);
    grid->setShowsHeaderButton(false);
    grid->setShowsFooterDescription(true);
    return grid;
}

// Nothing is presented here directly. If access is refused, the user gets a prompt and the
// delegate is not called; otherwise the screen appears when the first album, or the end of the
// albums, reaches the main queue.
void WTImagePickerController::showOnViewController(const std::shared_ptr<ui::ViewController>& presenter) {
    if (!RVImageHelper::isOpenAlbumPermissions()) {
        BaseHelper::cameraAccessPrompt("请在设备的\"设置-隐私-照片\"中允许\"" + RVDeviceHelper::appName() + "\"访问你的照片");
        return;
    }
    // Each showing starts with a fresh list. It must be in place before groupArrived builds a
    // grid, because a grid keeps the pointer it was given.
    if (allowsMultipleSelection_) selectedAssets_ = std::make_shared<WTSelectedAssets>();
    // The blocks hold the picker strongly, so it stays alive while the library is read, before any
    // container owns it.
    auto self = sharedAs<WTImagePickerController>();
    // The library is read off the main thread; each album arrives on the main queue.
    ui::PhotoLibrary::enumerateGroups(
        [self, presenter](const ui::PhotoAssetGroup* group) {
            // The end of the albums: a library without any still opens the (empty) picker.
            if (!group) {
                // Queued behind the blocks of the albums before it, so the count is checked only
                // once they have all been handled. Checking it directly here could find 0 while
                // albums are still waiting.
                pf::dispatchAsyncMain([self, presenter] {
                    if (self->arrivals_ == 0) self->groupArrived(nullptr, presenter);
                });
                return;
            }
            // The main-queue block runs after this callback has returned, so it takes its own copy
            // and does not rely on the pointer staying valid.
            auto copy = std::make_shared<ui::PhotoAssetGroup>(*group);
            pf::dispatchAsyncMain([self, presenter, copy] { self->groupArrived(copy.get(), presenter); });
        },
        [](const std::string& error) { std::fprintf(stderr, "WTImagePickerController: %s\n", error.c_str()); });
}

// A null group means that no album arrived. Every call counts as an arrival, even for an album
// without photos, so the container is built exactly once, on the first call.
void WTImagePickerController::groupArrived(const ui::PhotoAssetGroup* group,
                                           const std::shared_ptr<ui::ViewController>& presenter) {
    ++arrivals_;
    // Photos only in this library; the video filter shows none.
    const bool hasAssets = group && filterType_ != 2 && !group->assets.empty();
    // If the first album is empty and the second has 12 photos, the picker opens on the album
    // list, and the second call adds a row and hides the empty label.
    if (arrivals_ > 1) {
        if (hasAssets) {
            assetsGroups_.push_back(*group);
            // There is no table until this screen's view has loaded, which may be later when a
            // grid covers it. The album is stored either way, and viewWillAppear reloads the
            // table.
            if (tableView_) tableView_->reloadData();
            updateEmptyLabel();
        }
        return;
    }
    auto container = ui::NavigationController::initWithRootViewController(sharedAs<WTImagePickerController>());
    container_ = container;
    if (hasAssets) {
        assetsGroups_.push_back(*group);
        // Pushed without animation before presenting: the user lands in the first album, and going
        // back leads to the album list.
        container->pushViewControllerAnimated(gridForGroup(*group), false);
    }
    container->navigationBar()->setBackgroundImageForBarMetrics(
        UIImageCategory::imageWithColor(ThemeColorHelper::currentThemeColor()), ui::BarMetrics::Default);
    ui::TextAttributes white;
    white.foregroundColor = ui::Color::whiteColor();
    container->navigationBar()->setTitleTextAttributes(white);
    // Turns off the swipe from the screen edge, so the way back is through the navigation bar.
    if (auto g = container->interactivePopGestureRecognizer()) g->setEnabled(false);
    if (presenter) presenter->presentViewControllerAnimatedCompletion(container, true, nullptr);
}

void WTImagePickerController::viewDidLoad() {
    // Keeps the content from extending under the navigation bar, which would hide the first row.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(sharedAs<WTImagePickerController>());
    tableView_->setDelegate(sharedAs<WTImagePickerController>());
    view()->addSubview(tableView_);
    emptyLabel_ = ui::Label::create(view()->bounds());
    emptyLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    emptyLabel_->setText("相册中没有照片");
    emptyLabel_->setTextAlignment(ui::TextAlignment::Center);
    emptyLabel_->setTextColor(ui::Color::fromHex("999999"));
    emptyLabel_->setFont(ui::Font::systemFontOfSize(16));
    view()->addSubview(emptyLabel_);
    // Albums may have arrived before this view was loaded, so the label must be brought up to date
    // at once.
    updateEmptyLabel();
}

// Does nothing until viewDidLoad has made the label, so groupArrived may call it at any time.
void WTImagePickerController::updateEmptyLabel() {
    if (emptyLabel_) emptyLabel_->setHidden(!assetsGroups_.empty());
}

void WTImagePickerController::viewWillAppear(bool) {
    if (tableView_) {
        tableView_->reloadData();
        if (auto ip = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPathAnimated(*ip, true);
    }
    updateEmptyLabel();
}

long WTImagePickerController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(assetsGroups_.size());
}

std::optional<ui::Float> WTImagePickerController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 56;
}

// The look that never changes is set only on new cells; the poster and texts are written on each
// use, so a reused cell does not show its former album.
ui::TableViewCellPtr WTImagePickerController::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<WTImagePickerGroupCell>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell) {
        cell = WTImagePickerGroupCell::create("Cell");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setBackgroundColor(ui::Color::clear());
    }
    if (ip.row < 0 || ip.row >= static_cast<long>(assetsGroups_.size())) return cell;
    const auto& group = assetsGroups_[static_cast<std::size_t>(ip.row)];
    // The poster is the last photo in the album's list.
    cell->posterImgView()->setImage(group.assets.empty() ? nullptr : group.assets.back()->thumbnail());
    cell->titleLabel()->setText(group.savedPhotos ? std::string("相机胶卷") : group.name);
    char count[32];
    std::snprintf(count, sizeof count, "(%zu)", group.assets.size());
    cell->countLabel()->setText(count);
    // Label widths are measured from the text in layoutSubviews, so new texts need a new layout
    // pass.
    cell->setNeedsLayout();
    return cell;
}

void WTImagePickerController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= static_cast<long>(assetsGroups_.size())) return;
    if (auto nav = navigationController())
        nav->pushViewControllerAnimated(gridForGroup(assetsGroups_[static_cast<std::size_t>(ip.row)]), true);
}

// A null photo gives an empty info rather than none, so the result list keeps one entry for each
// photo passed in.
WTMediaInfo WTImagePickerController::mediaInfoFromAsset(const ui::PhotoAssetPtr& asset) {
    WTMediaInfo info;
    if (!asset) return info;
    info["UIImagePickerControllerMediaType"] = std::string(ui::ImagePickerController::kMediaTypeImage);
    info["UIImagePickerControllerOriginalImage"] = asset->fullScreenImage();
    info["UIImagePickerControllerReferenceURL"] = asset->url();
    // A path without a dot is taken whole: npos + 1 wraps to 0.
    std::string ext = asset->path().substr(asset->path().find_last_of('.') + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Every extension but png counts as JPEG: "a.PNG" gives "public.png", "a.heic" gives
    // "public.jpeg".
    info["UIImagePickerControllerPhotoName"] = std::string(ext == "png" ? "public.png" : "public.jpeg");
    return info;
}

// A single pick is delivered as a list of one, so the delegate handles both modes in the same
// call.
void WTImagePickerController::assetCollectionViewControllerDidFinishPickingAsset(WTAssetCollectionViewController&,
                                                                                 const ui::PhotoAssetPtr& asset) {
    auto d = delegate_.lock();
    if (!d) return;
    // The announcement comes before the infos are built, because building them fetches the
    // full-screen images. The delegate can prepare for that work.
    d->imagePickerControllerWillFinishPickingMedia(*this);
    d->WTImagePickerControllerDidFinishPickingMediaWithInfo(*this, {mediaInfoFromAsset(asset)});
}

void WTImagePickerController::assetCollectionViewControllerDidFinishPickingAssets(
    WTAssetCollectionViewController&, const std::vector<ui::PhotoAssetPtr>& assets) {
    auto d = delegate_.lock();
    if (!d) return;
    d->imagePickerControllerWillFinishPickingMedia(*this);
    std::vector<WTMediaInfo> infos;
    for (const auto& a : assets) infos.push_back(mediaInfoFromAsset(a));
    d->WTImagePickerControllerDidFinishPickingMediaWithInfo(*this, infos);
}

void WTImagePickerController::assetCollectionViewControllerDidCancel(WTAssetCollectionViewController&) {
    if (auto d = delegate_.lock()) d->WTImagePickerControllerDidCancel(*this);
}

// The delegate may decline by returning no title. That case and a missing delegate both end in the
// default text.
std::string WTImagePickerController::assetCollectionViewControllerTitleForToolbarDoneButton(WTAssetCollectionViewController&,
                                                                                           ui::Button& button) {
    if (auto d = delegate_.lock())
        if (auto t = d->WTImagePickerControllerTitleForToolbarDoneButton(*this, button)) return *t;
    return "选取";
}

}  // namespace kvr
