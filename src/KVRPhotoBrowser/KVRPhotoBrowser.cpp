/*
 * Builds a paging scroll view with one inner scroll view per photo and an image view inside that,
 * and serves as delegate to both kinds, so callbacks tell them apart by pointer or by subview
 * depth. setCurrentIndex and setPhotos come before showInRect, which needs the tagged pages and
 * the starting index. While the user pages, scrollViewDidScroll moves currentRect_ across the grid
 * in step with currentIndex_, and disMiss sends the picture to that rectangle. The browser and its
 * window hold each other from showInRect until the dismissal completes.
 */
#include "KVRPhotoBrowser/KVRPhotoBrowser.h"

#include <algorithm>

#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
ui::Rect browserBounds() { return ui::Screen::mainScreen().bounds(); }

// Relies on the image view being the page's first subview, as setPhotos adds it. A missing or
// empty page gives null, which the callers check.
std::shared_ptr<ui::ImageView> browserImageViewOf(const std::shared_ptr<ui::ScrollView>& page) {
    if (!page || page->subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<ui::ImageView>(page->subviews().front());
}
}  // namespace

void KVRPhotoBrowser::init() {
    ui::View::init();
    const ui::Rect s = browserBounds();
    setFrame(s);
    setBackgroundColor(ui::Color::black());
    setAlpha(0);
    scrollView_ = ui::ScrollView::create(s);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // Weak, because the browser owns this scroll view and a strong link back would keep both
    // alive.
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<KVRPhotoBrowser>()));
    addSubview(scrollView_);
    pageControl_ = ui::PageControl::create({0, s.size.height - 50, s.size.width, 30});
    addSubview(pageControl_);
    std::weak_ptr<KVRPhotoBrowser> weak = sharedAs<KVRPhotoBrowser>();
    auto single = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleSingleTap();
    });
    auto twice = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleDoubleTap();
    });
    twice->setNumberOfTapsRequired(2);
    // Without this, the first tap of a double tap would already dismiss the browser.
    single->requireGestureRecognizerToFail(twice);
    addGestureRecognizer(single);
    addGestureRecognizer(twice);
}

void KVRPhotoBrowser::setCurrentIndex(std::int64_t index) {
    currentIndex_ = index;
    // Both indices change together, so the scroll made by showInRect sees no change of cell and
    // leaves currentRect_ alone.
    oldIndex_ = index;
    pageControl_->setCurrentPage(static_cast<long>(index));
}

void KVRPhotoBrowser::setPhotos(std::vector<std::shared_ptr<ui::Image>> photos) {
    photos_ = std::move(photos);
    const ui::Rect s = browserBounds();
    const auto n = photos_.size();
    scrollView_->setContentSize({s.size.width * static_cast<ui::Float>(n), s.size.height});
    pageControl_->setNumberOfPages(static_cast<long>(n));
    // Set again after the page count, since setCurrentIndex may have run while the control had no
    // pages.
    pageControl_->setCurrentPage(static_cast<long>(currentIndex_));
    pageControl_->setHidden(n == 1);
    for (std::size_t i = 0; i < n; ++i) {
        // An empty slot per photo lets updateImageWithImageAndIndex accept the index; the picture
        // is stored there later.
        photosDataSource_.push_back(nullptr);
        auto page = ui::ScrollView::create(s);
        // On a 320 wide screen page 2 is centred at 2 * 320 + 160 = 800 and so covers 640 to 960.
        page->setCenter({s.size.width * static_cast<ui::Float>(i) + s.size.width / 2, s.size.height / 2});
        page->setTag(kPageTagBase + static_cast<long>(i));
        page->setBackgroundColor(ui::Color::clear());
        page->setContentSize(s.size);
        page->setShowsHorizontalScrollIndicator(false);
        page->setShowsVerticalScrollIndicator(false);
        page->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<KVRPhotoBrowser>()));
        page->setMinimumZoomScale(1);
        page->setMaximumZoomScale(3);
        page->setZoomScale(1);
        auto imageView = ui::ImageView::create({s.size.width / 2 - 50, s.size.height / 2 - 50, 100, 100});
        imageView->setUserInteractionEnabled(true);
        page->addSubview(imageView);
        scrollView_->addSubview(page);
    }
}

// Looks the page up by tag, so index 3 is tag 103. An index without a page gives null.
std::shared_ptr<ui::ScrollView> KVRPhotoBrowser::pageAtIndex(std::int64_t index) const {
    return std::dynamic_pointer_cast<ui::ScrollView>(scrollView_->viewWithTag(kPageTagBase + static_cast<long>(index)));
}

void KVRPhotoBrowser::showInRect(const ui::Rect& rect) {
    currentRect_ = rect;
    scrollView_->setContentOffset({browserBounds().size.width * static_cast<ui::Float>(currentIndex_), 0});
    auto& app = ui::Application::shared();
    // The former key window is noted before makeKeyAndVisible replaces it, so that disMiss can
    // give the key status back.
    std::shared_ptr<ui::View> key;
    if (auto d = app.delegate()) key = d->window();
    if (!key) key = app.keyWindow();
    keyWindow_ = key;
    window_ = ui::Window::create(browserBounds());
    window_->setWindowLevel(ui::WindowLevelAlert + 1);
    window_->makeKeyAndVisible();
    window_->addSubview(sharedView());
    // The picture starts on the tapped cell, and loadImageWithMultiThread below animates it from
    // there to its full frame. The page fills the screen, so rect has to be in screen coordinates.
    if (auto iv = browserImageViewOf(pageAtIndex(currentIndex_))) iv->setFrame(rect);
    auto self = sharedAs<KVRPhotoBrowser>();
    ui::View::animateWithDurationAnimations(0.3, [self] { self->setAlpha(1); });
    loadImageWithMultiThread();
}

// Works through the photos in a plain loop on the calling thread.
void KVRPhotoBrowser::loadImageWithMultiThread() {
    for (std::size_t i = 0; i < photos_.size(); ++i) updateImageWithImageAndIndex(photos_[i], static_cast<std::int64_t>(i));
}

void KVRPhotoBrowser::updateImageWithImageAndIndex(const std::shared_ptr<ui::Image>& image, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(photosDataSource_.size())) return;
    // A null image clears the view but keeps the picture stored earlier.
    if (image) photosDataSource_[static_cast<std::size_t>(index)] = image;
    auto iv = browserImageViewOf(pageAtIndex(index));
    if (!iv) return;
    iv->setImage(image);
    // While the image view has a subview, viewForZoomingInScrollView returns null and the page
    // cannot zoom.
    if (!iv->subviews().empty()) iv->subviews().front()->removeFromSuperview();
    const ui::Rect f = imageViewFrameWithSize(image ? image->size() : ui::Size{});
    const ui::Float h = browserBounds().size.height;
    ui::View::animateWithDurationAnimations(0.3, [iv, f, h] { iv->setFrame({0, (h - f.size.height) / 2, f.size.width, f.size.height}); });
}

// Fits the picture to the screen's width and caps its height. On a 320 x 480 screen a 640 x 480
// picture gets height 480 * 320 / 640 = 240 and y = 120. A size of zero width takes the full
// height, which also avoids the division by zero.
ui::Rect KVRPhotoBrowser::imageViewFrameWithSize(ui::Size size) {
    const ui::Rect s = browserBounds();
    const ui::Float W = s.size.width, H = s.size.height;
    ui::Float height = size.width > 0 ? size.height * W / size.width : H;
    height = std::min(height, H);
    return {0, (H - height) / 2, W, height};
}

// Centres along an axis where the view is smaller than the scroll view and pins to 0 otherwise:
// 320 x 240 in 320 x 480 gives origin (0, 120), while 960 x 720 gives (0, 0).
ui::Rect KVRPhotoBrowser::centeredFrameForScrollViewAndUIView(const ui::ScrollView& scroll, const ui::View& view) {
    ui::Rect f = view.frame();
    const ui::Size b = scroll.bounds().size;
    f.origin.x = f.size.width < b.width ? (b.width - f.size.width) / 2 : 0;
    f.origin.y = f.size.height < b.height ? (b.height - f.size.height) / 2 : 0;
    return f;
}

void KVRPhotoBrowser::scrollViewDidScroll(ui::ScrollView& scroll) {
    // The inner pages report here too, when a zoomed picture is dragged; their offsets say nothing
    // about the photo shown.
    if (&scroll != scrollView_.get()) return;
    const ui::Float W = browserBounds().size.width;
    const double x = scroll.contentOffset().x;
    // Rounds to the nearest page: with W = 320, x = 150 gives 0 and x = 200 gives 1.
    const auto index = static_cast<std::int64_t>(x / W + 0.5);
    currentIndex_ = index;
    // At least 1, as it divides below.
    const std::int64_t n = std::max<std::int64_t>(1, numberOfItemsInSection_);
    const std::int64_t newRow = index / n, oldRow = oldIndex_ / n;
    const ui::Float step = currentRect_.size.width + static_cast<ui::Float>(spacingHorizontal_);
    const ui::Float rowStep = currentRect_.size.height + static_cast<ui::Float>(spacingVertical_);
    // Moves currentRect_ by one cell, which relies on the index changing by no more than one
    // between calls. With 4 per row, going from index 3 to 4 enters a new row: x goes back by 3
    // steps and y down by one row. Going from 4 to 3 does the reverse.
    if (x < oldOffsetX_) {
        if (newRow < oldRow) currentRect_.origin.x += static_cast<ui::Float>(n - 1) * step, currentRect_.origin.y -= rowStep;
        else if (newRow == oldRow && index != oldIndex_) currentRect_.origin.x -= step;
    } else if (x > oldOffsetX_) {
        if (newRow > oldRow) currentRect_.origin.x -= static_cast<ui::Float>(n - 1) * step, currentRect_.origin.y += rowStep;
        else if (newRow == oldRow && index != oldIndex_) currentRect_.origin.x += step;
    }
    oldIndex_ = index;
    oldOffsetX_ = x;
    pageControl_->setCurrentPage(static_cast<long>(index));
}

void KVRPhotoBrowser::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    auto current = std::dynamic_pointer_cast<ui::ScrollView>(scroll.viewWithTag(kPageTagBase + static_cast<long>(oldIndex_)));
    if (!current || current->zoomScale() != 1) return;
    // Neighbours left zoomed return to 1 once the page shown is itself at 1. At either end one
    // neighbour is missing and is skipped.
    for (std::int64_t i : {oldIndex_ - 1, oldIndex_ + 1})
        if (auto page = pageAtIndex(i)) page->setZoomScaleAnimated(1, true);
}

std::shared_ptr<ui::View> KVRPhotoBrowser::viewForZoomingInScrollView(ui::ScrollView& scroll) {
    if (scroll.subviews().empty()) return nullptr;
    auto first = scroll.subviews().front();
    // For the outer scroll view the first subview is a page, which has a subview, so null stops it
    // from zooming. For a page it is the bare image view.
    return first->subviews().empty() ? first : nullptr;
}

void KVRPhotoBrowser::scrollViewDidZoom(ui::ScrollView& scroll) {
    // Moved by its centre: the zoom is the view's transform, which a new frame would fold into its bounds.
    if (auto v = viewForZoomingInScrollView(scroll)) {
        // The frame already includes the zoom: a 320 x 240 picture at 3 measures 960 x 720, so its
        // centre becomes (480, 360).
        const ui::Rect f = centeredFrameForScrollViewAndUIView(scroll, *v);
        v->setCenter({f.midX(), f.midY()});
    }
}

void KVRPhotoBrowser::handleDoubleTap() {
    auto page = pageAtIndex(currentIndex_);
    if (!page) return;
    // Gives 2 from 1 and 1 from 2. From 3 it gives 0, which the clamp below raises to the minimum
    // of 1.
    const float zoom = 3.0f - static_cast<float>(page->zoomScale());
    // The zoom's own callback keeps the picture centred (scrollViewDidZoom).
    page->setZoomScaleAnimated(std::clamp<ui::Float>(zoom, page->minimumZoomScale(), page->maximumZoomScale()), true);
}

void KVRPhotoBrowser::handleSingleTap() { disMiss(); }

void KVRPhotoBrowser::disMiss() {
    auto page = pageAtIndex(currentIndex_);
    auto iv = browserImageViewOf(page);
    if (iv && !iv->subviews().empty()) iv->subviews().front()->removeFromSuperview();
    // The blocks hold the browser until the animation completes, even after its window has let go
    // of it.
    auto self = sharedAs<KVRPhotoBrowser>();
    const ui::Rect target = currentRect_;
    const bool irregular = irregularLayout_;
    const ui::Size s = browserBounds().size;
    ui::View::animateWithDurationAnimationsCompletion(
        0.3,
        [self, page, iv, target, irregular, s] {
            self->setAlpha(0.7);
            if (page) page->setContentSize(s);
            if (iv) {
                // An irregular layout returns the picture to its grid cell; otherwise it grows by
                // 1.3 while fading.
                if (irregular) iv->setFrame(target);
                else iv->setTransform(ui::AffineTransform::makeScale(1.3, 1.3));
            }
        },
        [self](bool) {
            self->removeFromSuperview();
            if (self->window_) {
                self->window_->setHidden(true);
                // Breaks the ownership cycle between window and browser.
                self->window_.reset();
            }
            // The earlier window is held weakly and may be gone, in which case nothing is made
            // key.
            if (auto key = std::dynamic_pointer_cast<ui::Window>(self->keyWindow_.lock())) key->makeKeyAndVisible();
        });
}

}  // namespace kvr
