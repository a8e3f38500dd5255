/*
 * Opens a set of thumbnails as a full-screen pager by borrowing the caller's own image views. Each
 * picture's parent, frame, transform and touch flag are first saved in a shared table;
 * showWithSelectedView then animates the chosen one to its fitted place in the window and, when
 * that ends, moves the pictures into zooming pages. Closing takes two steps: prepareToDismiss
 * sends the other pictures home, then dismissWithAnimate flies the current one back and removes
 * the viewer. A vertical drag uses the same steps but can also end by rebuilding the pages.
 */
#include "PublicUIClass/ImageViewers/BaseImageViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// Keyed by the picture's identity; an entry outlives the close that reads it.
std::unordered_map<const ui::View*, std::shared_ptr<BaseViewState>>& viewerStates() {
    static std::unordered_map<const ui::View*, std::shared_ptr<BaseViewState>> states;
    return states;
}

// Null when the view is not a window or has no root controller; callers then leave out the scaling
// of the background.
std::shared_ptr<ui::View> viewerRootView(const std::shared_ptr<ui::View>& window) {
    auto w = std::dynamic_pointer_cast<ui::Window>(window);
    if (!w || !w->rootViewController()) return nullptr;
    return w->rootViewController()->view();
}

// The transform is cleared before the frame is set, because a frame describes the rectangle after
// the transform and would give wrong bounds under an old scale. The saved transform goes on last.
// addSubview also takes the picture out of its page; if the old parent is gone, the picture stays
// in its present one.
void viewerGoHome(ui::ImageView& v) {
    auto state = BaseViewState::viewStateForView(v);
    v.setTransform(ui::AffineTransform::identity());
    v.setFrame(state->frame);
    v.setTransform(state->transform);
    if (auto parent = state->superview.lock()) parent->addSubview(v.sharedView());
}

}  // namespace

// Creates an empty state on the first request, so the result is never null. A picture that was
// never saved has a state without a parent, which is why callers test superview.lock().
std::shared_ptr<BaseViewState> BaseViewState::viewStateForView(const ui::View& view) {
    auto& states = viewerStates();
    auto& entry = states[&view];
    if (!entry) entry = std::make_shared<BaseViewState>();
    return entry;
}

// Reads the frame with the transform taken off, then puts the transform back. With it on, a 100 by
// 100 view scaled by 0.5 would be saved as 50 by 50 and scaled once more on its way home.
void BaseViewState::setStateWithView(ui::View& view) {
    const ui::AffineTransform t = view.transform();
    view.setTransform(ui::AffineTransform::identity());
    superview = view.superview();
    frame = view.frame();
    transform = t;
    userInteratctionEnabled = view.isUserInteractionEnabled();
    view.setTransform(t);
}

// Nests the picture in a container inside a scroll view inside the page. Zooming acts on the
// container, so the picture's own frame keeps its fitted, unzoomed size.
void BaseZoomingImageView::init() {
    ui::View::init();
    setClipsToBounds(true);
    setContentMode(ui::ContentMode::ScaleAspectFill);
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // The page owns the scroll view, so the link back is weak to avoid an ownership loop.
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<BaseZoomingImageView>()));
    containerView_ = ui::View::create(bounds());
    scrollView_->addSubview(containerView_);
    addSubview(scrollView_);
}

void BaseZoomingImageView::setImageView(const std::shared_ptr<ui::ImageView>& view) {
    if (!view || view == imageView_) return;
    if (imageView_) imageView_->removeFromSuperview();
    imageView_ = view;
    const ui::Rect b = view->bounds();
    // Keeps the size and drops the origin: the picture sits in the container's corner, and
    // centring is done by moving the container.
    view->setFrame({0, 0, b.size.width, b.size.height});
    containerView_->addSubview(view);
    // The zoom is a transform on the container, so it returns to 1 before the container takes its
    // new bounds. Only then are the limits worked out and the minimum applied.
    scrollView_->setZoomScale(1);
    scrollView_->setContentOffset({0, 0});
    containerView_->setBounds(view->bounds());
    resetZoomScale();
    scrollView_->setZoomScale(scrollView_->minimumZoomScale());
    // Called directly, so the picture is centred without relying on the zoom change to report
    // back.
    scrollViewDidZoom(*scrollView_);
}

std::shared_ptr<ui::Image> BaseZoomingImageView::image() const { return imageView_ ? imageView_->image() : nullptr; }

void BaseZoomingImageView::setImage(const std::shared_ptr<ui::Image>& image) {
    // A page without a picture view makes its own on first use; otherwise the existing view,
    // possibly one borrowed from the caller, receives the image.
    if (!imageView_) {
        auto v = ui::ImageView::create();
        v->setClipsToBounds(true);
        setImageView(v);
    }
    imageView_->setImage(image);
    imageDidChange();
}

// At the minimum zoom the picture is at its fitted size. didPan uses this to leave a zoomed
// picture alone instead of dragging it away.
bool BaseZoomingImageView::isViewing() const { return scrollView_->zoomScale() != scrollView_->minimumZoomScale(); }

void BaseZoomingImageView::imageDidChange() {
    if (!imageView_) return;
    // Without an image the page's own size is fitted, so the empty picture view covers the page.
    const ui::Size size = imageView_->image() ? imageView_->image()->size() : bounds().size;
    const ui::Size s = scrollView_->bounds().size;
    if (size.width <= 0 || size.height <= 0) return;
    // The smaller ratio keeps the whole picture visible: 1000 by 500 in a page of 320 by 480 gives
    // min(0.32, 0.96) = 0.32, so the picture becomes 320 by 160.
    const ui::Float k = std::min(s.width / size.width, s.height / size.height);
    imageView_->setFrame({0, 0, k * size.width, k * size.height});
    scrollView_->setZoomScale(1);
    scrollView_->setContentOffset({0, 0});
    containerView_->setBounds(imageView_->bounds());
    resetZoomScale();
    scrollView_->setZoomScale(scrollView_->minimumZoomScale());
    scrollViewDidZoom(*scrollView_);
}

// Needs the picture's fitted frame to be set already. The early return on empty sizes protects the
// divisions below and leaves the old limits in place.
void BaseZoomingImageView::resetZoomScale() {
    if (!imageView_) return;
    const ui::Size s = scrollView_->bounds().size;
    const ui::Rect f = imageView_->frame();
    if (f.size.width <= 0 || f.size.height <= 0 || s.width <= 0 || s.height <= 0) return;
    ui::Float rw = s.width / f.size.width, rh = s.height / f.size.height;
    // The limit must let the picture fill the page both ways and reach its own size. For 1000 by
    // 500 fitted to 320 by 160 in a 320 by 480 page, rw is max(1, 3.125) and rh is max(3, 1.04),
    // so the maximum zoom is 3.125, which shows it 1000 wide.
    if (auto img = imageView_->image()) {
        rw = std::max(rw, img->size().width / s.width);
        rh = std::max(rh, img->size().height / s.height);
    }
    scrollView_->setContentSize(f.size);
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(std::max({rw, rh, ui::Float(1)}));
}

std::shared_ptr<ui::View> BaseZoomingImageView::viewForZoomingInScrollView(ui::ScrollView&) { return containerView_; }

// Splits spare room evenly and uses 0 where the content is larger than the page. A container of
// 320 by 160 in a 320 by 480 page gets y = 160 and its centre at 240; zoomed to 1000 by 500 it
// starts at 0, 0 so that scrolling reaches its edges.
void BaseZoomingImageView::scrollViewDidZoom(ui::ScrollView& scroll) {
    const ui::EdgeInsets in = scroll.contentInset();
    const ui::Rect c = containerView_->frame();
    const ui::Float x = std::max<ui::Float>(0, (scroll.bounds().size.width - in.left - in.right - c.size.width) / 2);
    const ui::Float y = std::max<ui::Float>(0, (scroll.bounds().size.height - in.top - in.bottom - c.size.height) / 2);
    // Moved by its centre: the zoom is the container's transform, which a new frame would fold into its bounds.
    containerView_->setCenter({x + c.size.width / 2, y + c.size.height / 2});
}

void BaseImageViewer::init() {
    ui::View::init();
    setFrame(ui::Screen::mainScreen().bounds());
    setBackgroundColor(ui::Color::white(0.1));
    // The viewer owns the recognizer, so the handler holds it weakly; a strong capture would keep
    // both alive for good.
    std::weak_ptr<BaseImageViewer> weak = sharedAs<BaseImageViewer>();
    pan_ = ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->didPan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    // One finger only, which leaves two-finger pinches to the zooming page.
    pan_->setMaximumNumberOfTouches(1);
    addGestureRecognizer(pan_);
}

// A null colour clears the viewer's own background but keeps the last pagerColor_. That value is
// read when the pager is created, so a colour must be set before the first show to appear there.
void BaseImageViewer::setBackgroundColor(std::optional<ui::Color> color) {
    // The viewer stays see-through; the pager takes the colour.
    if (color) pagerColor_ = color->withAlpha(1);
    ui::View::setBackgroundColor(color ? std::optional<ui::Color>(color->withAlpha(0)) : std::nullopt);
}

// Prefers the application delegate's window and falls back to the key window; the result can be
// null, and callers check for that.
std::shared_ptr<ui::View> BaseImageViewer::hostWindow() const {
    auto& app = ui::Application::shared();
    if (auto d = app.delegate())
        if (auto w = d->window()) return w;
    return app.keyWindow();
}

// Views that are not image views are skipped, so page indexes count the pictures kept and can
// differ from positions in the caller's array.
void BaseImageViewer::setImageViewsFromArray(const std::vector<std::shared_ptr<ui::View>>& views) {
    imgViews_.clear();
    for (const auto& v : views) {
        auto iv = std::dynamic_pointer_cast<ui::ImageView>(v);
        if (!iv) continue;
        imgViews_.push_back(iv);
        // The state is saved before interaction is switched off; the other way round the saved
        // flag would read false.
        BaseViewState::viewStateForView(*iv)->setStateWithView(*iv);
        iv->setUserInteractionEnabled(false);
    }
}

void BaseImageViewer::showWithImageViewsSelectedView(const std::vector<std::shared_ptr<ui::View>>& views,
                                                     const std::shared_ptr<ui::View>& selected) {
    setImageViewsFromArray(views);
    if (imgViews_.empty()) return;
    auto s = std::dynamic_pointer_cast<ui::ImageView>(selected);
    // A selected view that is missing, not an image view or not in the list is replaced by the
    // first picture.
    if (!s || std::find(imgViews_.begin(), imgViews_.end(), s) == imgViews_.end()) s = imgViews_.front();
    showWithSelectedView(s);
}

// Centres the picture at the largest size that fits: 1000 by 500 in 320 by 480 gives 320 by 160 at
// (0, 160). An empty size takes the whole area, which avoids dividing by zero.
ui::Rect BaseImageViewer::fittedFrame(const ui::ImageView& view, ui::Float w, ui::Float h) {
    const ui::Size size = view.image() ? view.image()->size() : view.frame().size;
    if (size.width <= 0 || size.height <= 0) return {0, 0, w, h};
    const ui::Float k = std::min(w / size.width, h / size.height);
    return {(w - k * size.width) / 2, (h - k * size.height) / 2, k * size.width, k * size.height};
}

// Used for the first opening and again after a called-off drag or a deletion, so pages and bar
// from an earlier round are removed first. selected must not be null.
void BaseImageViewer::showWithSelectedView(const std::shared_ptr<ui::ImageView>& selected) {
    if (scrollView_)
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(scrollView_->subviews())) v->removeFromSuperview();
    if (navigationBarView_) navigationBarView_->removeFromSuperview();
    const auto it = std::find(imgViews_.begin(), imgViews_.end(), selected);
    const std::int64_t index = it == imgViews_.end() ? 0 : it - imgViews_.begin();
    auto window = hostWindow();
    if (!window) return;
    // The pager is kept between calls. Only a new one starts at alpha 0; after a called-off drag
    // the fade goes on from the alpha the drag left.
    if (!scrollView_) {
        scrollView_ = ui::ScrollView::create(bounds());
        scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<BaseImageViewer>()));
        scrollView_->setPagingEnabled(true);
        scrollView_->setShowsHorizontalScrollIndicator(false);
        scrollView_->setShowsVerticalScrollIndicator(false);
        scrollView_->setBackgroundColor(pagerColor_);
        scrollView_->setAlpha(0);
    }
    addSubview(scrollView_);
    window->addSubview(sharedView());
    const ui::Float W = window->frame().size.width, H = window->frame().size.height;
    // The frame is converted to window coordinates before the picture changes parent, so it does
    // not jump when it is lifted above the viewer.
    if (auto parent = selected->superview()) selected->setFrame(parent->convertRectToView(selected->frame(), window.get()));
    window->addSubview(selected);
    auto self = sharedAs<BaseImageViewer>();
    auto root = viewerRootView(window);
    // The animation ends at the place the picture will have inside its page, so the move into the
    // page afterwards is not visible.
    const ui::Rect fitted = fittedFrame(*selected, W, H);
    ui::View::animateWithDurationAnimationsCompletion(
        0.4,
        [self, root, selected, fitted] {
            // The strong capture of the viewer lasts until the animation is over. The root view
            // behind is scaled, while the viewer sits directly in the window and is not.
            self->scrollView_->setAlpha(1);
            if (root)
                root->setTransform(ui::AffineTransform::makeScale(static_cast<ui::Float>(self->backgroundScale_),
                                                                  static_cast<ui::Float>(self->backgroundScale_)));
            selected->setTransform(ui::AffineTransform::identity());
            selected->setFrame(fitted);
        },
        [self, index, W, H](bool) {
            const auto count = static_cast<ui::Float>(self->imgViews_.size());
            // A content height of 0 rules out vertical scrolling. The offset must be set before
            // the bar is created, because the bar's label works out its number from it.
            self->scrollView_->setContentSize({count * W, 0});
            self->scrollView_->setContentOffset({static_cast<ui::Float>(index) * W, 0});
            self->CreateNavigationBarView(index);
            std::weak_ptr<BaseImageViewer> weak = self;
            auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->tappedScrollView();
            });
            self->scrollView_->addGestureRecognizer(tap);
            // Page j starts at j * W, so with pages 320 wide picture 2 lies at 640, the same
            // offset the pager was given for index 2. setImageView takes each picture out of its
            // present parent.
            for (std::size_t j = 0; j < self->imgViews_.size(); ++j) {
                auto& p = self->imgViews_[j];
                p->setTransform(ui::AffineTransform::identity());
                p->setFrame(fittedFrame(*p, W, H));
                auto page = BaseZoomingImageView::create({static_cast<ui::Float>(j) * W, 0, W, H});
                page->setImageView(p);
                self->scrollView_->addSubview(page);
            }
        });
}

// Does nothing when the bar is switched off; if no label was ever made, updateIndexLabel then
// returns early. The button handlers hold the viewer weakly, since the viewer owns the bar and its
// buttons.
void BaseImageViewer::CreateNavigationBarView(std::int64_t) {
    if (!isShowNavigationBar_) return;
    const ui::Float ws = ui::Screen::mainScreen().bounds().size.width;
    navigationBarView_ = ui::View::create({0, 0, ws, 64});
    navigationBarView_->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    addSubview(navigationBarView_);
    std::weak_ptr<BaseImageViewer> weak = sharedAs<BaseImageViewer>();
    auto back = ui::Button::create({0, 20, 34, 44});
    back->setImageForState(BaseHelper::themeImageWithImageName("backBarButtonItemIcon"), ui::ControlStateNormal);
    back->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->backBtnClicked();
        },
        ui::ControlEventTouchUpInside);
    navigationBarView_->addSubview(back);
    labelIndex_ = ui::Label::create({ws / 2 - 50, 20, 100, 44});
    labelIndex_->setTextColor(ui::Color::whiteColor());
    labelIndex_->setFont(ui::Font::boldSystemFontOfSize(18));
    labelIndex_->setTextAlignment(ui::TextAlignment::Center);
    navigationBarView_->addSubview(labelIndex_);
    updateIndexLabel();
    auto del = ui::Button::create({ws - 40, 29.5, 30, 30});
    del->setImageForState(UIImageCategory::changeImageColor(BaseHelper::themeImageWithImageName("btnDelete"),
                                                            ui::Color::whiteColor()),
                          ui::ControlStateNormal);
    del->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->delBtnClicked();
        },
        ui::ControlEventTouchUpInside);
    navigationBarView_->addSubview(del);
}

void BaseImageViewer::updateIndexLabel() {
    if (!labelIndex_) return;
    // Pages count from 0 and the label from 1: page 0 of three pictures reads "1/3".
    labelIndex_->setText(std::to_string(pageIndex() + 1) + "/" + std::to_string(imgViews_.size()));
}

// Adding 0.5 before the cut rounds to the nearest page: at a width of 320, offset 470 gives 1 and
// 480 gives 2. The result is not limited to the list, so callers check its range.
std::int64_t BaseImageViewer::pageIndex() const {
    if (!scrollView_ || scrollView_->bounds().size.width <= 0) return 0;
    return static_cast<std::int64_t>(scrollView_->contentOffset().x / scrollView_->bounds().size.width + 0.5);
}

std::shared_ptr<ui::ImageView> BaseImageViewer::currentView() const {
    const auto i = pageIndex();
    if (i < 0 || i >= static_cast<std::int64_t>(imgViews_.size())) return nullptr;
    return imgViews_[static_cast<std::size_t>(i)];
}

void BaseImageViewer::scrollViewDidEndDecelerating(ui::ScrollView&) { updateIndexLabel(); }

void BaseImageViewer::backBtnClicked() {
    prepareToDismiss();
    dismissWithAnimate();
}

void BaseImageViewer::tappedScrollView() {
    prepareToDismiss();
    dismissWithAnimate();
}

// Tells the observer and returns the other pictures to their parents while the current one stays
// in its page for the closing animation. Must run before dismissWithAnimate, which animates the
// current picture only.
void BaseImageViewer::prepareToDismiss() {
    auto current = currentView();
    if (auto d = delegate_.lock()) d->imageViewerWillDismissWithSelectedView(*this, current);
    for (const auto& v : imgViews_)
        if (v != current) viewerGoHome(*v);
}

// With no current picture, as after the last one is deleted, only the fade and the background
// scale are animated.
void BaseImageViewer::dismissWithAnimate() {
    auto current = currentView();
    auto window = hostWindow();
    auto root = viewerRootView(window);
    auto self = sharedAs<BaseImageViewer>();
    std::shared_ptr<BaseViewState> state = current ? BaseViewState::viewStateForView(*current) : nullptr;
    ui::Rect target;
    // The saved frame is in the old parent's coordinates. It goes through window coordinates into
    // those of the present parent, because the picture changes parent only after the animation.
    if (current && state) {
        auto parent = state->superview.lock();
        target = parent && window ? parent->convertRectToView(state->frame, window.get()) : state->frame;
        // The page holds the picture; the target is in window coordinates.
        if (auto holder = current->superview(); holder && window) target = holder->convertRectFromView(target, window.get());
    }
    ui::View::animateWithDurationAnimationsCompletion(
        0.3,
        [self, root, current, state, target] {
            if (self->scrollView_) self->scrollView_->setAlpha(0);
            if (root) root->setTransform(ui::AffineTransform::identity());
            if (current && state) {
                current->setFrame(target);
                current->setTransform(state->transform);
            }
        },
        [self, current](bool) {
            // The picture goes home only if its old parent still exists. Touch flags are restored
            // and the viewer is removed before the observer is told, so it finds the close
            // complete.
            if (current && BaseViewState::viewStateForView(*current)->superview.lock()) viewerGoHome(*current);
            for (const auto& v : self->imgViews_)
                v->setUserInteractionEnabled(BaseViewState::viewStateForView(*v)->userInteratctionEnabled);
            self->removeFromSuperview();
            if (auto d = self->delegate_.lock()) d->imageViewerDidDismissWithSelectedView(*self, current);
        });
}

void BaseImageViewer::didPan(ui::PanGestureRecognizer& pan) {
    const auto state = pan.state();
    if (state == ui::GestureRecognizerState::Began) {
        dragged_ = currentView();
        // Climbs from the picture through container and scroll view to its page, to ask whether it
        // is zoomed in.
        std::shared_ptr<ui::View> v = dragged_;
        while (v && !std::dynamic_pointer_cast<BaseZoomingImageView>(v)) v = v->superview();
        auto page = std::dynamic_pointer_cast<BaseZoomingImageView>(v);
        // Dropping dragged_ makes the rest of this gesture do nothing here, so a zoomed picture is
        // left to its own scroll view.
        if (page && page->isViewing()) {
            dragged_.reset();
            return;
        }
        // The first closing step runs once, when the drag begins; the end of the drag therefore
        // calls dismissWithAnimate alone. If the drag is called off, showWithSelectedView fetches
        // the other pictures back into pages.
        if (dragged_) prepareToDismiss();
        return;
    }
    if (!dragged_) return;
    if (state == ui::GestureRecognizerState::Ended) {
        auto d = dragged_;
        dragged_.reset();
        // The alpha set during the drag decides the outcome: 80 points leave 0.6 and reopen the
        // picture, 100 points leave exactly 0.5 and close it.
        if (scrollView_ && scrollView_->alpha() > 0.5)
            showWithSelectedView(d);
        else
            dismissWithAnimate();
        return;
    }
    const ui::Float ty = pan.translationInView(this).y;
    // Only vertical movement counts, up or down alike. A drag of 100 points shrinks the picture to
    // 0.9, moves it by 100 and fades the pager to 0.5; from 200 points on the pager is fully
    // clear.
    const ui::Float s = 1 - std::abs(ty) / 1000;
    dragged_->setTransform(ui::AffineTransform{s, 0, 0, s, 0, ty});
    if (scrollView_) scrollView_->setAlpha(std::clamp<ui::Float>(1 - std::abs(ty) / 200, 0, 1));
}

void BaseImageViewer::delBtnClicked() {
    auto current = currentView();
    const auto i = pageIndex();
    // The observer hears the index before the list shrinks, so it refers to the order still on
    // screen.
    if (auto d = delegate_.lock()) d->delBtnClickedIndex(*this, i);
    if (i < 0 || i >= static_cast<std::int64_t>(imgViews_.size())) return;
    imgViews_.erase(imgViews_.begin() + i);
    if (current) current->removeFromSuperview();
    if (imgViews_.empty()) {
        dismissWithAnimate();
        return;
    }
    // Shows the picture that moved into the freed place, or the one before it when the last was
    // deleted: with three pictures, deleting index 0 shows the former index 1, and deleting index
    // 2 also shows index 1.
    std::shared_ptr<ui::ImageView> next;
    if (imgViews_.size() == 1) next = imgViews_.front();
    else if (i >= static_cast<std::int64_t>(imgViews_.size())) next = imgViews_[static_cast<std::size_t>(i - 1)];
    else next = imgViews_[static_cast<std::size_t>(i)];
    std::vector<std::shared_ptr<ui::View>> rest(imgViews_.begin(), imgViews_.end());
    showWithImageViewsSelectedView(rest, next);
}

}  // namespace kvr
