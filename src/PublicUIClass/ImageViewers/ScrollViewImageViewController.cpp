/*
 * Pages through photoDataSource with image views that exist just around the visible area. Loading
 * the view builds the scroll view and places the starting page; after that each scroll step runs
 * showImages, which moves pages that left the range from visible_ to reused_ and places the ones
 * that came in. A view's tag is its page index and ties the two sets to the data. Placing a page
 * also starts its download and those of its neighbours. Fill photoDataSource and currentPageIndex
 * before the view loads, since the content size and starting offset are computed there once.
 */
#include "PublicUIClass/ImageViewers/ScrollViewImageViewController.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/MenuController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
// Draws a small light grey tile that stretches to any page size: with caps of 2 points on each
// side of the 10 point tile, the middle 6 points stretch. Gives null if the bitmap yields no
// image.
std::shared_ptr<ui::Image> pagerPlaceholder() {
    auto ctx = ui::GraphicsContext::createBitmap({10, 10}, ui::Screen::mainScreen().scale(), true);
    ctx->setFillColor(ui::Color::white(0.95));
    ctx->fillRect({0, 0, 10, 10});
    auto image = ui::Image::imageWithBitmap(ctx->makeBitmap(), ui::Screen::mainScreen().scale());
    return image ? image->resizableImageWithCapInsets({2, 2, 2, 2}) : nullptr;
}
}  // namespace

void ScrollViewImageViewController::loadView() {
    auto& app = ui::Application::shared();
    // Read before the bar is hidden on the next line; hide() puts this value back, and in the
    // other order it would always restore a hidden bar.
    statusBarHiddenInited_ = app.isStatusBarHidden();
    app.setStatusBarHidden(true);
    auto v = ui::View::create(ui::Screen::mainScreen().bounds());
    v->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    setView(v);
}

void ScrollViewImageViewController::viewDidLoad() {
    setupScrollView();
    // The recognizer belongs to the view, which this controller owns, so a strong capture would
    // form a cycle and neither would be freed.
    std::weak_ptr<ScrollViewImageViewController> weak = sharedAs<ScrollViewImageViewController>();
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleSingleTap();
    });
    tap->setDelaysTouchesBegan(true);
    view()->addGestureRecognizer(tap);
}

void ScrollViewImageViewController::setupScrollView() {
    scrollView_ = ui::ScrollView::create(view()->bounds());
    scrollView_->setPagingEnabled(true);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<ScrollViewImageViewController>()));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    const ui::Float w = scrollView_->bounds().size.width;
    // Three pictures on a 320 point wide screen give a content width of 960. The height of 0
    // leaves nothing to scroll vertically.
    scrollView_->setContentSize({static_cast<ui::Float>(photoDataSource.size()) * w, 0});
    view()->addSubview(scrollView_);
    // The starting page is placed directly because an offset of 0 changes nothing and need not
    // cause a scroll callback. For a later page the offset change reaches showImages, which finds
    // the tag in visible_ and does not place it twice.
    showImageViewAtIndex(currentPageIndex);
    scrollView_->setContentOffset({static_cast<ui::Float>(currentPageIndex) * w, 0});
}

void ScrollViewImageViewController::scrollViewDidScroll(ui::ScrollView&) { showImages(); }

void ScrollViewImageViewController::showImages() {
    // setupScrollView creates the scroll view, so a call before the view is loaded does nothing.
    if (!scrollView_) return;
    const auto count = static_cast<std::int64_t>(photoDataSource.size());
    if (count == 1) {
        showImageViewAtIndex(0);
        return;
    }
    const ui::Rect b = scrollView_->bounds();
    const float W = static_cast<float>(b.size.width);
    // Must come before the divisions and the clamps: a zero width cannot be divided by, and with
    // no pictures the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (W <= 0 || count == 0) return;
    // With pages 320 wide and an offset of 400, the edges are at 400 and 720, so first is 1 and
    // last is 2. Exactly on page 1 the right edge is 640, which also gives 2, so the right
    // neighbour is placed although it is not yet visible.
    auto first = static_cast<std::int64_t>(std::floor(static_cast<float>(b.minX()) / W));
    auto last = static_cast<std::int64_t>(std::floor(static_cast<float>(b.maxX()) / W));
    // Pulling past an end gives indexes outside the list: an offset of -50 floors to -1 and is
    // brought back to 0.
    first = std::clamp<std::int64_t>(first, 0, count - 1);
    last = std::clamp<std::int64_t>(last, 0, count - 1);
    for (const auto& v : visible_)
        if (v->tag() < first || v->tag() > last) {
            reused_.insert(v);
            v->removeFromSuperview();
        }
    // Erased in a second pass, because removing an element from the set while the loop above walks
    // it would invalidate its iterator. Views that were already waiting in reused_ are not in
    // visible_, and erasing them has no effect.
    for (const auto& v : reused_) visible_.erase(v);
    for (auto i = first; i <= last; ++i) {
        bool placed = false;
        for (const auto& v : visible_) placed = placed || v->tag() == i;
        if (!placed) showImageViewAtIndex(i);
    }
}

std::shared_ptr<ui::ActivityIndicatorView> ScrollViewImageViewController::activitView() {
    auto spinner = ui::ActivityIndicatorView::create();
    spinner->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::White);
    spinner->setBackgroundColor(ui::Color::clear());
    spinner->setHidesWhenStopped(true);
    const ui::Rect s = ui::Screen::mainScreen().bounds();
    // The centre is in screen coordinates but is used inside a page; the two agree because a page
    // has the size of the screen the view was created with.
    spinner->setCenter({s.midX(), s.midY()});
    return spinner;
}

// Takes a spare view if there is one, else makes a new one, and sets it up for the index. An index
// outside the list is ignored.
void ScrollViewImageViewController::showImageViewAtIndex(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(photoDataSource.size()) || !scrollView_) return;
    std::shared_ptr<ui::ImageView> iv;
    if (!reused_.empty()) {
        iv = *reused_.begin();
        reused_.erase(reused_.begin());
    } else {
        iv = ui::ImageView::create();
        iv->setContentMode(ui::ContentMode::ScaleAspectFit);
    }
    const ui::Rect b = scrollView_->bounds();
    // Page n starts at n widths: index 2 at 320 points sits at x 640. showImages relies on this
    // matching its own division.
    iv->setFrame({b.size.width * static_cast<ui::Float>(index), b.origin.y, b.size.width, b.size.height});
    iv->setTag(static_cast<long>(index));
    auto spinner = activitView();
    auto placeholder = pagerPlaceholder();
    iv->setImage(placeholder);
    scrollView_->addSubview(iv);
    const auto& item = photoDataSource[static_cast<std::size_t>(index)];
    // A null record matches neither branch, so its page keeps the placeholder.
    if (auto model = std::get_if<std::shared_ptr<ImageModel>>(&item); model && *model) {
        if (auto thumb = ui::ImageCache::sharedImageCache().imageFromDiskCacheForKey((*model)->thumb())) iv->setImage(thumb);
        iv->addSubview(spinner);
        // The callbacks may run long after the page is gone; weak references let them skip it
        // instead of keeping it alive.
        std::weak_ptr<ui::ImageView> weakView = iv;
        std::weak_ptr<ui::ActivityIndicatorView> weakSpinner = spinner;
        ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
            (*model)->original(), ui::ImageRetryFailed | ui::ImageProgressiveDownload,
            [weakView, weakSpinner, placeholder](std::int64_t, std::int64_t) {
                // Views may be touched on the main thread only, so the progress report is handed
                // over to it.
                pf::runOnMain([weakView, weakSpinner, placeholder] {
                    if (auto v = weakView.lock()) v->setImage(placeholder);
                    if (auto s = weakSpinner.lock()) s->startAnimating();
                });
            },
            [weakView, weakSpinner, placeholder](const std::shared_ptr<ui::Image>& image, const std::string& error,
                                                 ui::ImageCacheType, bool finished, const std::string&) {
                // Progressive download can deliver partial pictures first; they are dropped here,
                // and the spinner keeps turning until the final result.
                if (!finished) return;
                if (auto s = weakSpinner.lock()) {
                    s->stopAnimating();
                    s->removeFromSuperview();
                }
                if (auto v = weakView.lock()) v->setImage(image && error.empty() ? image : placeholder);
            });
    } else if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&item)) {
        iv->setImage(*image);
    }
    // Image views ignore touches by default, and the long press below would never fire.
    iv->setUserInteractionEnabled(true);
    std::weak_ptr<ScrollViewImageViewController> weak = sharedAs<ScrollViewImageViewController>();
    std::weak_ptr<ui::ImageView> weakView = iv;
    auto press = ui::LongPressGestureRecognizer::create([weak, weakView](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        auto v = weakView.lock();
        // A long press also reports movement and release; acting on Began alone opens the menu
        // once per press.
        if (self && v && g.state() == ui::GestureRecognizerState::Began) self->longPressGestureRecognized(v);
    });
    press->setMinimumPressDuration(0.4);
    iv->addGestureRecognizer(press);
    visible_.insert(iv);
    loadImageNearIndex(index);
}

// Starts downloads for the pages on either side, within the list: among five records, index 0
// fetches 1, index 2 fetches 1 and 3, and index 4 fetches 3. The callbacks are null because
// nothing here uses the result; the page asks for the same address again when it is placed.
void ScrollViewImageViewController::loadImageNearIndex(std::int64_t i) {
    const auto count = static_cast<std::int64_t>(photoDataSource.size());
    auto prefetch = [this](std::int64_t at) {
        // True when the item is a picture in memory: nothing to fetch.
        const auto& item = photoDataSource[static_cast<std::size_t>(at)];
        auto model = std::get_if<std::shared_ptr<ImageModel>>(&item);
        if (!model || !*model) return true;
        ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
            (*model)->original(), ui::ImageRetryFailed | ui::ImageProgressiveDownload, nullptr, nullptr);
        return false;
    };
    if (i >= 1 && prefetch(i - 1)) return;
    if (i < count - 1) prefetch(i + 1);
}

// Does nothing without a key window. The completion block holds the controller strongly, so it
// survives until its view is in the window and the root controller has taken it as a child.
void ScrollViewImageViewController::show() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto root = window->rootViewController();
    auto self = sharedAs<ScrollViewImageViewController>();
    std::weak_ptr<ui::Window> weakWindow = window;
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [root] { if (root) root->view()->setTransform(ui::AffineTransform::identity()); },
        [self, weakWindow, root](bool) {
            auto w = weakWindow.lock();
            if (!w) return;
            w->addSubview(self->view());
            if (root) root->addChildViewController(self);
        });
    if (currentPageIndex == 0) showImages();
}

void ScrollViewImageViewController::handleSingleTap() {
    std::weak_ptr<ScrollViewImageViewController> weak = sharedAs<ScrollViewImageViewController>();
    // The wait holds the controller weakly, so if it is gone within the 0.2 seconds nothing
    // happens.
    pf::RunLoop::main().postAfter(0.2, [weak] {
        if (auto self = weak.lock()) self->hide();
    });
}

void ScrollViewImageViewController::hide() {
    // Held strongly through the fade: the last step takes the controller from its parent, which
    // may be its last owner.
    auto self = sharedAs<ScrollViewImageViewController>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.8,
        [self] {
            ui::Application::shared().setStatusBarHidden(self->statusBarHiddenInited_);
            self->view()->setBackgroundColor(ui::Color::clear());
            self->view()->setAlpha(0);
        },
        [self](bool) {
            self->view()->removeFromSuperview();
            self->removeFromParentViewController();
        });
}

void ScrollViewImageViewController::longPressGestureRecognized(const std::shared_ptr<ui::ImageView>& view) {
    // The menu looks for its actions starting at the first responder, so without this
    // canPerformActionWithSender would not be asked and the item would not show.
    becomeFirstResponder();
    // Picked at the time of the press, so the later save writes what the page showed then, even if
    // a download replaces it while the menu is open.
    willSaveImage_ = view->image();
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems({{"保存到本地", "saveImage:"}});
    // A frame is measured in the parent's coordinates, so the parent is passed along with it, not
    // the view itself.
    if (auto parent = view->superview()) menu.setTargetRectInView(view->frame(), parent);
    menu.setMenuVisibleAnimated(true, true);
}

bool ScrollViewImageViewController::canPerformActionWithSender(const std::string& action, ui::Object*) const {
    // Refusing all other actions keeps the system's own entries, such as copy or paste, out of the
    // menu.
    return action == "saveImage:";
}

bool ScrollViewImageViewController::performActionWithSender(const std::string& action, ui::Object*) {
    if (action != "saveImage:") return false;
    saveImage();
    return true;
}

void ScrollViewImageViewController::saveImage() {
    ui::PhotoAlbum::writeImageToSavedPhotosAlbum(willSaveImage_, [](const std::string&, const std::optional<std::string>& error) {
        // An error without a value means the picture was written.
        BaseHelper::showProgressHudWithText(error ? "保存图片错误" : "已保存到相册");
    });
}

}  // namespace kvr
