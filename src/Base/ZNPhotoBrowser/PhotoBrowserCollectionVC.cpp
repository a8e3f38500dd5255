/*
 * Shows photos full screen, one page each, with a caption bar and with dismiss and save buttons.
 * dataSources fills the cells, and showIndex picks the page and caption to open with. As the user
 * swipes, scrollViewDidScroll() keeps page_ current, and the caption and saving follow page_ from
 * then on. showType decides whether there are buttons and how the screen is closed, and photoType
 * tells local photos (0) from others. viewDidLoad() reads these settings once to choose its
 * subviews, so set them before the view loads.
 */
#include "Base/ZNPhotoBrowser/PhotoBrowserCollectionVC.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
ui::Rect browserScreen() { return ui::Screen::mainScreen().bounds(); }
}  // namespace

const std::shared_ptr<ui::CollectionView>& PhotoBrowserCollectionVC::mainCollectionView() {
    if (!collectionView_) {
        // The layout is created together with the collection view, so flowLayout_ is null until
        // this accessor has run.
        flowLayout_ = PhotoBrowserLayout::create();
        collectionView_ = ui::CollectionView::create(browserScreen(), flowLayout_);
        collectionView_->setDataSource(sharedAs<PhotoBrowserCollectionVC>());
        collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(sharedAs<PhotoBrowserCollectionVC>()));
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->setShowsVerticalScrollIndicator(false);
        collectionView_->setBounces(true);
        collectionView_->setBackgroundColor(ui::Color::clear());
        collectionView_->setPagingEnabled(true);
        // collectionViewCellForItemAtIndexPath() dequeues by this same identifier, so change both
        // strings together.
        collectionView_->registerClassForCellWithReuseIdentifier<PhotoBrowserItemCell>("PhotoBrowserItemCell");
    }
    return collectionView_;
}

const std::shared_ptr<PhotoBottomContentView>& PhotoBrowserCollectionVC::photoBottomContentView() {
    if (!bottom_) {
        const ui::Rect s = browserScreen();
        // Covers the bottom 120 points: on a 375 by 812 screen the frame is {0, 692, 375, 120}.
        bottom_ = PhotoBottomContentView::initWithFrame({0, s.size.height - 120, s.size.width, 120});
        bottom_->setBottomContentTypeType(0);
        bottom_->setDelegate(std::weak_ptr<PhotoBottomContentViewDelegate>(sharedAs<PhotoBrowserCollectionVC>()));
    }
    return bottom_;
}

const std::shared_ptr<ui::Button>& PhotoBrowserCollectionVC::dismissBtn() {
    if (!dismissBtn_) {
        dismissBtn_ = ui::Button::create({0, 0, 40, 40});
        dismissBtn_->setImageForState(ui::Image::imageNamed("pic.bundle/cancel"), ui::ControlStateNormal);
        // Weak because this controller owns the button that keeps the handler; a strong pointer
        // would be a cycle.
        std::weak_ptr<PhotoBrowserCollectionVC> weak = sharedAs<PhotoBrowserCollectionVC>();
        dismissBtn_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->dismissPrepare();
            },
            ui::ControlEventTouchUpInside);
    }
    return dismissBtn_;
}

// Saves the photo on page_, the page scrolled to, not the one at showIndex. A page out of range, a
// null model or a hosted photo missing from the cache all leave image null and end in the "not
// loaded yet" message.
void PhotoBrowserCollectionVC::saveImage() {
    std::shared_ptr<ui::Image> image;
    if (page_ >= 0 && page_ < static_cast<std::int64_t>(dataSources.size())) {
        if (const auto& model = dataSources[static_cast<std::size_t>(page_)]) {
            if (model->isLocal)
                image = model->localImg;
            else if (!model->hostHDImgURL.empty())
                image = ui::ImageCache::sharedImageCache().imageFromCacheForKey(model->hostHDImgURL);
        }
    }
    // A network photo still loading has nothing full-size to save yet.
    if (!image) {
        BaseHelper::showProgressHudWithText("图片还未加载完成");
        return;
    }
    ui::PhotoAlbum::writeImageToSavedPhotosAlbum(image, [](const std::string&, const std::optional<std::string>& error) {
        BaseHelper::showProgressHudWithText(error ? "保存图片错误" : "已保存到相册");
    });
}

const std::shared_ptr<ui::Button>& PhotoBrowserCollectionVC::saveButton() {
    if (!saveButton_) {
        saveButton_ = ui::Button::create({browserScreen().size.width - 40, 0, 40, 40});
        saveButton_->setImageForState(ui::Image::imageNamed("pic.bundle/save"), ui::ControlStateNormal);
        std::weak_ptr<PhotoBrowserCollectionVC> weak = sharedAs<PhotoBrowserCollectionVC>();
        saveButton_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->saveImage();
            },
            ui::ControlEventTouchUpInside);
    }
    return saveButton_;
}

void PhotoBrowserCollectionVC::showPhotoBrowserView() {
    auto window = ui::Application::shared().keyWindow();
    // Without a key window nothing is shown and no state changes.
    if (!window) return;
    // The view must be in the window before zoomInWithAnim(), which converts the thumbnail's frame
    // into this view's coordinates.
    window->addSubview(view());
    // Undone by dismissPrepareAnimated() for showType 2 and 3, which removes both the view and the
    // child controller.
    if (auto root = window->rootViewController()) root->addChildViewController(sharedAs<PhotoBrowserCollectionVC>());
    zoomInWithAnim();
    mainCollectionView()->reloadData();
    // Laid over the window, the screen gets no appearance call of its own.
    updateBottomContentValue(showIndex);
}

// Animates a temporary image view from the tapped thumbnail to the middle of the screen, with the
// real pages hidden until it ends. An out-of-range showIndex skips the animation and leaves the
// alpha values alone.
void PhotoBrowserCollectionVC::zoomInWithAnim() {
    if (showIndex < 0 || showIndex >= static_cast<std::int64_t>(dataSources.size())) return;
    const auto& model = dataSources[static_cast<std::size_t>(showIndex)];
    auto temp = ui::ImageView::create();
    // If the source view is gone, the temporary view keeps the frame it was created with and grows
    // from there.
    if (auto src = model->sourceView()) temp->setFrame(src->convertRectToView(src->bounds(), view().get()));
    temp->setContentMode(ui::ContentMode::ScaleAspectFill);
    temp->setClipsToBounds(true);
    view()->addSubview(temp);
    view()->setAlpha(0);
    mainCollectionView()->setAlpha(0);
    // A zero size tells handleShowAnimThumbNailSize() to work out the final size from the image
    // itself. It stays zero for a local photo or one found in the disk cache.
    ui::Size thumb{0, 0};
    if (photoType == 0) {
        temp->setImage(model->localImg);
    } else if (auto disk = ui::ImageCache::sharedImageCache().imageFromDiskCacheForKey(model->hostHDImgURL)) {
        temp->setImage(disk);
    } else {
        // The full photo isn't on disk, so the thumbnail, or a black square if there is none,
        // grows to just 120 by 120.
        thumb = {120, 120};
        temp->setImage(model->hostThumbnailImg ? model->hostThumbnailImg
                                               : PhotoBrowser_Common::imageWithColorImageSize(ui::Color::black(), thumb));
    }
    handleShowAnimThumbNailSize(temp, thumb);
}

void PhotoBrowserCollectionVC::handleShowAnimThumbNailSize(const std::shared_ptr<ui::ImageView>& temp, ui::Size thumb) {
    ui::Size target = thumb;
    if (target.width == 0 && target.height == 0 && temp->image())
        target = PhotoBrowser_Common::decisionShowSizeWithImgSizeContentSize(temp->image()->size(), view()->bounds().size);
    // Held strongly on purpose of the callbacks below: the controller stays alive until the
    // animation blocks are released, so they can use self without a check.
    auto self = sharedAs<PhotoBrowserCollectionVC>();
    ui::View::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        0.5, 0, 0.6, 20, ui::ViewAnimationOptionCurveEaseOut,
        [self, temp, target] {
            temp->setBounds({0, 0, target.width, target.height});
            temp->setCenter({self->view()->bounds().midX(), self->view()->bounds().midY()});
            self->view()->setAlpha(1);
        },
        [self, temp](bool) {
            // The temporary image is removed and the pages appear in the same step, so the photo
            // isn't seen twice.
            temp->removeFromSuperview();
            self->mainCollectionView()->setAlpha(1);
        });
}

void PhotoBrowserCollectionVC::viewDidLoad() {
    auto& app = ui::Application::shared();
    // Read before the next line hides the bar, otherwise it would always be true.
    // photoViewSingleTap() toggles from this value.
    isStatusBarHidden_ = app.isStatusBarHidden();
    app.setStatusBarHidden(true);
    view()->setBackgroundColor(ui::Color::black());
    view()->addSubview(mainCollectionView());
    if (showType == 0 || showType == 1) {
        view()->addSubview(dismissBtn());
        if (photoType == 1) view()->addSubview(saveButton());
    }
    // A true isHiddenBar is what adds the bottom bar to the view.
    if (isHiddenBar) view()->addSubview(photoBottomContentView());
    handleRotationAanim(false);
}

void PhotoBrowserCollectionVC::viewWillAppear(bool) {
    handleRotationAanim(false);
    // The navigation bar is hidden for showType 0 and 1 only, and viewWillDisappear() shows it
    // again under the same condition. Keep the two in step.
    if (showType == 0 || showType == 1)
        if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    updateBottomContentValue(showIndex);
}

void PhotoBrowserCollectionVC::viewDidAppear(bool) {
    const bool animated = showType == 0 || showType == 1;
    std::weak_ptr<PhotoBrowserCollectionVC> weak = sharedAs<PhotoBrowserCollectionVC>();
    auto scroll = [weak, animated] {
        auto self = weak.lock();
        // Checked when the block runs, not when it is queued: within the 0.1 second delay used for
        // a non-zero photoType the screen may be gone or the list replaced.
        if (!self || self->showIndex < 0 || self->showIndex >= static_cast<std::int64_t>(self->dataSources.size())) return;
        self->mainCollectionView()->scrollToItemAtIndexPathAtScrollPositionAnimated(
            ui::IndexPath::indexPathForItemInSection(static_cast<long>(self->showIndex), 0), ui::CollectionViewScrollPositionLeft,
            animated);
    };
    if (photoType != 0) pf::RunLoop::main().postAfter(0.1, scroll);
    else scroll();
}

void PhotoBrowserCollectionVC::viewWillDisappear(bool) {
    if (showType == 0 || showType == 1)
        if (auto nav = navigationController()) nav->setNavigationBarHidden(false);
}

// Fits the page size to the current screen and scrolls back to showIndex, since a new item width
// moves every page's offset.
void PhotoBrowserCollectionVC::handleRotationAanim(bool animated) {
    std::weak_ptr<PhotoBrowserCollectionVC> weak = sharedAs<PhotoBrowserCollectionVC>();
    pf::runOnMain([weak, animated] {
        auto self = weak.lock();
        if (!self) return;
        // Called for its side effect: it makes sure collectionView_ and flowLayout_ exist before
        // they are used directly below.
        self->mainCollectionView();
        self->flowLayout_->setItemSize(PhotoBrowser_Common::sizeWithExtraWidth(browserScreen().size));
        self->collectionView_->setCollectionViewLayoutAnimated(self->flowLayout_, animated);
        // Layout is forced now so that the scroll below works with the new item size.
        self->collectionView_->layoutIfNeeded();
        if (self->showIndex >= 0 && self->showIndex < static_cast<std::int64_t>(self->dataSources.size()))
            self->collectionView_->scrollToItemAtIndexPathAtScrollPositionAnimated(
                ui::IndexPath::indexPathForItemInSection(static_cast<long>(self->showIndex), 0),
                ui::CollectionViewScrollPositionLeft, animated);
    });
}

// Takes over the list and leaves showIndex as it is. If that no longer fits, say 4 with three new
// photos, the range check in handleRotationAanim() skips the scroll.
void PhotoBrowserCollectionVC::updateForNewDataSource(std::vector<PhotoBrowserModelPtr> list) {
    dataSources = std::move(list);
    handleRotationAanim(false);
    mainCollectionView()->reloadData();
}

// index counts from 0. Out of range, which includes any index into an empty list, the bar keeps
// its old text.
void PhotoBrowserCollectionVC::updateBottomContentValue(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(dataSources.size())) return;
    const auto& m = dataSources[static_cast<std::size_t>(index)];
    photoBottomContentView()->setPhotoToolBarDetailInfoPromulgatorNamePhotoCount(m->descStr, m->titleStr,
                                                                                 static_cast<std::int64_t>(dataSources.size()));
    // Must come after the count is set above, because the counter text is built here. Index 2 of 5
    // photos shows "3/5".
    photoBottomContentView()->setCurrentPhotoIndex(static_cast<std::uint64_t>(index + 1));
}

long PhotoBrowserCollectionVC::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(dataSources.size());
}

ui::CollectionViewCellPtr PhotoBrowserCollectionVC::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<PhotoBrowserItemCell>(
        cv.dequeueReusableCellWithReuseIdentifierForIndexPath("PhotoBrowserItemCell", ip));
    // A row beyond the list, possible if the data shrank, gets its cell back without a model
    // instead of reading past the end.
    if (!cell || ip.row < 0 || ip.row >= static_cast<long>(dataSources.size())) return cell;
    // Cells are reused, so the delegate, flags and model are written every time and nothing from
    // an earlier photo stays behind.
    cell->setDelegate(std::weak_ptr<PhotoBrowserItemCellDelegate>(sharedAs<PhotoBrowserCollectionVC>()));
    cell->isHiddenBar = isHiddenBar;
    cell->showType = showType;
    cell->setPhotoListModel(dataSources[static_cast<std::size_t>(ip.row)]);
    return cell;
}

void PhotoBrowserCollectionVC::scrollViewDidScroll(ui::ScrollView& scroll) {
    const ui::Float w = scroll.bounds().size.width;
    // The cast drops the fraction, so a page counts once its left edge is reached: at width 400,
    // offset 799 gives 1 and 800 gives 2. A small pull past the left edge, such as -50, still
    // gives 0. A zero width, before layout, would otherwise divide by zero.
    page_ = w > 0 ? static_cast<std::int64_t>(scroll.contentOffset().x / w) : 0;
}

// The caption changes when the swipe comes to rest, not during it.
void PhotoBrowserCollectionVC::scrollViewDidEndDecelerating(ui::ScrollView&) { updateBottomContentValue(page_); }

void PhotoBrowserCollectionVC::photoViewSingleTap(PhotoBrowserItemCell&) {
    if (showType == 0 || showType == 1) {
        // This flag drives the visibility of the controls here; the system status bar itself isn't
        // changed.
        isStatusBarHidden_ = !isStatusBarHidden_;
        // Uses the fields, not the accessors, so a tap doesn't create a bar or button that this
        // screen never showed.
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>{bottom_, dismissBtn_, saveButton_})
            if (v) v->setHidden(isStatusBarHidden_);
        return;
    }
    view()->setBackgroundColor(ui::Color::clear());
}

void PhotoBrowserCollectionVC::photoViewDidEndZoom(PhotoBrowserItemCell&) { dismissPrepareAnimated(true); }

// Closes the screen the way showType says it was opened: 0 is popped, 1 is dismissed, and 2 or 3
// is taken off its parent view and controller at once, without using animated. The status bar
// hidden in viewDidLoad() is shown again first.
void PhotoBrowserCollectionVC::dismissPrepareAnimated(bool animated) {
    ui::Application::shared().setStatusBarHidden(false);
    if (showType == 0) {
        if (auto nav = navigationController()) nav->popViewControllerAnimated(animated);
    } else if (showType == 1) {
        if (auto nav = navigationController()) nav->dismissViewControllerAnimatedCompletion(animated);
    } else if (showType == 2 || showType == 3) {
        view()->removeFromSuperview();
        removeFromParentViewController();
    }
}

}  // namespace kvr
