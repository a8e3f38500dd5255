/*
 * Runs one page from model to dismissal. A local picture goes on directly, while a network one
 * shows its thumbnail under the loading overlay until the download ends; both paths finish in
 * imageIsLoadedUpdateFrame, which sets the zoom limits and the frame. showImage numbers its loads,
 * and a callback that carries an older number does nothing, so a reused page keeps the right
 * photo. A single tap waits briefly in case a double tap follows, then hide either reports it to
 * the delegate or flies the picture back to its thumbnail.
 */
#include "Base/ZNPhotoBrowser/PhotoBrowserItemCell.h"

#include <cmath>

#include "Base/ZNPhotoBrowser/PhotoLoadingView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"

namespace kvr {

void PhotoBrowserItemCell::init() {
    ui::CollectionViewCell::init();
    const ui::Rect s = ui::Screen::mainScreen().bounds();
    scrollView_ = ui::ScrollView::create({0, 0, s.size.width, s.size.height});
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<PhotoBrowserItemCell>()));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDecelerationRate(ui::ScrollViewDecelerationRateFast);
    scrollView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(scrollView_);
    loadingView_ = PhotoLoadingView::create();
    photoImageView_ = ui::ImageView::create({center().x, center().y, 120, 120});
    photoImageView_->setClipsToBounds(true);
    photoImageView_->setContentMode(ui::ContentMode::Center);
    scrollView_->addSubview(photoImageView_);
    // The tap handlers hold the cell weakly: the cell keeps its recognizers, so a strong reference
    // here would keep the cell alive for ever.
    std::weak_ptr<PhotoBrowserItemCell> weak = sharedAs<PhotoBrowserItemCell>();
    auto single = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleSingleTap();
    });
    single->setDelaysTouchesBegan(true);
    auto twice = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handleDoubleTap(g.locationInView(self.get()));
    });
    twice->setNumberOfTapsRequired(2);
    // The single tap is recognized only once the double tap has failed; otherwise the first touch
    // of a double tap would already start closing the photo.
    single->requireGestureRecognizerToFail(twice);
    addGestureRecognizer(single);
    addGestureRecognizer(twice);
}

PhotoBrowserItemCell::~PhotoBrowserItemCell() {
    // A load still pending for the page is dropped with it.
    if (photoImageView_) ui::ImageDownloader::cancelCurrentImageLoad(*photoImageView_);
}

void PhotoBrowserItemCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    scrollView_->setFrame(bounds());
}

void PhotoBrowserItemCell::setPhotoListModel(const PhotoBrowserModelPtr& model) {
    model_ = model;
    showImage();
}

// Without a model nothing changes. The number is raised for local pictures too, so a download
// started for an earlier model cannot replace the local picture when it ends.
void PhotoBrowserItemCell::showImage() {
    if (!model_) return;
    const std::uint64_t generation = ++loadGeneration_;
    if (model_->isLocal) {
        photoImageView_->setImage(model_->localImg);
        imageIsLoadedUpdateFrame();
        return;
    }
    photoImageView_->setImage(model_->hostThumbnailImg);
    loadingView_->showLoading();
    scrollView_->addSubview(loadingView_);
    // Scrolling stays off until the full picture arrives; photoDidFinishLoadWithImage turns it on
    // again only on success.
    scrollView_->setScrollEnabled(false);
    std::weak_ptr<PhotoBrowserItemCell> weak = sharedAs<PhotoBrowserItemCell>();
    ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
        model_->hostHDImgURL, ui::ImageRetryFailed | ui::ImageLowPriority,
        [weak, generation](std::int64_t received, std::int64_t expected) {
            // An unknown or zero total gives no usable fraction, so such reports are dropped. With
            // 50 of 200 bytes received the ring is set to 0.25.
            if (received <= 0 || expected <= 0) return;
            pf::runOnMain([weak, generation, received, expected] {
                auto self = weak.lock();
                // Checked on the main thread, just before the ring is touched, because the page
                // may have moved to another photo since the report was queued.
                if (self && self->loadGeneration_ == generation)
                    self->loadingView_->setProgress(static_cast<float>(received) / static_cast<float>(expected));
            });
        },
        [weak, generation](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool,
                           const std::string&) {
            auto self = weak.lock();
            if (self && self->loadGeneration_ == generation) self->photoDidFinishLoadWithImage(image);
        });
}

// On failure the overlay moves from the scroll view onto the cell itself and shows the text, while
// the thumbnail stays underneath. The layout then runs for either outcome, since whichever picture
// is now in the view still needs its frame.
void PhotoBrowserItemCell::photoDidFinishLoadWithImage(const std::shared_ptr<ui::Image>& image) {
    if (image) {
        scrollView_->setScrollEnabled(true);
        photoImageView_->setImage(image);
        loadingView_->removeFromSuperview();
        if (auto d = delegate_.lock()) d->photoViewImageFinishLoad(*this);
    } else {
        addSubview(loadingView_);
        loadingView_->showFailure();
    }
    imageIsLoadedUpdateFrame();
}

// Fits the picture to the page and does nothing without a picture or with an empty one, which also
// keeps the divisions valid. A picture of 800 by 600 on a page of 400 by 800 gives a scale of
// min(0.5, 1.33) = 0.5, a shown size of 400 by 300 and a frame at (0, 250).
void PhotoBrowserItemCell::imageIsLoadedUpdateFrame() {
    auto image = photoImageView_->image();
    if (!image) return;
    // Before the first layout the cell may have no width yet; the screen size then stands in for
    // it.
    const ui::Size cell = bounds().size.width > 0 ? bounds().size : ui::Screen::mainScreen().bounds().size;
    const ui::Size img = image->size();
    if (img.width <= 0 || img.height <= 0) return;
    ui::Float s = std::min(cell.width / img.width, cell.height / img.height);
    // A picture that already fits gets 0.8 as its smallest scale, which keeps the minimum below
    // the maximum of 2 and leaves double tap a range to work in.
    if (s >= 1) s = 0.8;
    scrollView_->setMaximumZoomScale(2);
    scrollView_->setMinimumZoomScale(s);
    scrollView_->setZoomScale(s);
    const ui::Size f = PhotoBrowser_Common::decisionShowSizeWithImgSizeContentSize(img, cell);
    scrollView_->setContentSize({0, f.height});
    ui::Float x = std::floor(static_cast<float>((cell.width - f.width) / 2));
    ui::Float y = std::floor(static_cast<float>((cell.height - f.height) / 2));
    if (img.width <= img.height && img.height < cell.height) x *= s, y *= s;
    // The frame comes after the zoom scale, because scrollViewDidZoom moves the picture too and
    // this position has to be the last one.
    photoImageView_->setFrame({x, y, f.width, f.height});
}

std::shared_ptr<ui::View> PhotoBrowserItemCell::viewForZoomingInScrollView(ui::ScrollView&) { return photoImageView_; }

// Keeps the picture centred on an axis where the content is smaller than the page. With a page of
// 400 by 800 and content of 400 by 300 the offsets are 0 and 250, so the centre is (200, 400); on
// a larger axis the offset is 0 and the content scrolls normally.
void PhotoBrowserItemCell::scrollViewDidZoom(ui::ScrollView& scroll) {
    const ui::Size b = scroll.bounds().size, c = scroll.contentSize();
    const ui::Float ox = b.width > c.width ? (b.width - c.width) * 0.5 : 0;
    const ui::Float oy = b.height > c.height ? (b.height - c.height) * 0.5 : 0;
    photoImageView_->setCenter({c.width * 0.5 + ox, c.height * 0.5 + oy});
}

// The flag is set first, so a hide still waiting from a single tap gives up. The 50 point square
// asks for more than the maximum on a page 400 wide (400 / 50 = 8), so the zoom stops at 2.
void PhotoBrowserItemCell::handleDoubleTap(ui::Point p) {
    doubleTapped_ = true;
    if (scrollView_->zoomScale() != scrollView_->maximumZoomScale())
        scrollView_->zoomToRectAnimated({p.x - 25, p.y - 25, 50, 50}, true);
    else
        scrollView_->setZoomScaleAnimated(scrollView_->minimumZoomScale(), true);
}

// Clears the flag and waits 0.2 seconds; a double tap within that time sets it again and hide
// returns early. The weak reference lets the page go away during the wait.
void PhotoBrowserItemCell::handleSingleTap() {
    doubleTapped_ = false;
    std::weak_ptr<PhotoBrowserItemCell> weak = sharedAs<PhotoBrowserItemCell>();
    pf::RunLoop::main().postAfter(0.2, [weak] {
        if (auto self = weak.lock()) self->hide();
    });
}

void PhotoBrowserItemCell::hide() {
    if (doubleTapped_) return;
    auto d = delegate_.lock();
    if (showType == 0 || showType == 1) {
        if (d) d->photoViewSingleTap(*this);
        return;
    }
    loadingView_->removeFromSuperview();
    auto source = model_ ? model_->sourceView() : nullptr;
    // The thumbnail is emptied so that the photo is not seen twice during the flight; the
    // completion puts the placeholder back.
    if (source) source->setImage(nullptr);
    std::weak_ptr<PhotoBrowserItemCell> weak = sharedAs<PhotoBrowserItemCell>();
    // Partway through the 0.25 second flight the picture is swapped for the snapshot of the
    // clipped thumbnail, so it lands looking like what the list shows.
    if (source && source->clipsToBounds())
        pf::RunLoop::main().postAfter(0.15, [weak] {
            if (auto self = weak.lock()) self->reset();
        });
    ui::Rect target;
    if (source) {
        auto win = source->window();
        target = source->convertRectToView(source->bounds(), win.get());
        // The page's picture lives in the scroll view: the target in its coordinates.
        target = photoImageView_->superview()->convertRectFromView(target, win.get());
    }
    // A strong reference on purpose: the completion must still run to restore the thumbnail, even
    // if the browser lets go of the page during the flight.
    auto self = sharedAs<PhotoBrowserItemCell>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [self, target, d] {
            self->photoImageView_->setFrame(target);
            // Called inside the animation block, so view changes the delegate makes here can
            // animate along with the flight.
            if (d) d->photoViewSingleTap(*self);
        },
        [self](bool) {
            // The thumbnail gets its picture back before the delegate hears of the end, so no
            // empty spot shows if the delegate then removes the browser.
            auto model = self->model_;
            if (model && model->sourceView()) model->sourceView()->setImage(model->placeholder());
            if (auto del = self->delegate_.lock()) del->photoViewDidEndZoom(*self);
        });
}

// Stretching suits the snapshot, as it has the shape of the thumbnail and the frame is shrinking
// to that shape.
void PhotoBrowserItemCell::reset() {
    if (!model_) return;
    photoImageView_->setImage(model_->captureImage());
    photoImageView_->setContentMode(ui::ContentMode::ScaleToFill);
}

}  // namespace kvr
