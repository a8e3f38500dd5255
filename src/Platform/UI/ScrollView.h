#pragma once
// A view that shows a movable window onto larger content: the content offset is the bounds
// origin. Drags come through its pan recogniser, pinches zoom the delegate's zooming view,
// and flings decelerate on pf::Clock (a 60 Hz step on the main run loop).

#include <memory>
#include <optional>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/View.h"

namespace ui {

class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;

// Every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView& scrollView, bool decelerate) {
        (void)scrollView, (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) {
        (void)scrollView;
        return nullptr;
    }
    virtual void scrollViewDidZoom(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndZoomingWithViewAtScale(ScrollView& scrollView, View* view, Float scale) {
        (void)scrollView, (void)view, (void)scale;
    }
};

// Per-millisecond velocity factors of a fling.
constexpr Float ScrollViewDecelerationRateNormal = 0.998;
constexpr Float ScrollViewDecelerationRateFast = 0.99;

class ScrollView : public View, public GestureRecognizerDelegate {
public:
    static std::shared_ptr<ScrollView> create(const Rect& frame = {}) { return make<ScrollView>(frame); }
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    Size contentSize() const { return contentSize_; }
    // Also every reload's way of telling the content's size: an offset past the new end is
    // brought back to it (a short list shown after a long scrolled one starts at its end,
    // not in empty space). So does a view that grows.
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: moves over 0.3 s and then tells the delegate the scrolling animation ended.
    void setContentOffsetAnimated(Point offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    // Scrolls just enough to show `rect` (content coordinates).
    void scrollRectToVisibleAnimated(const Rect& rect, bool animated);

    // The offsets the content may rest at: from -inset to content size + inset - bounds.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
    Float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(Float rate) { decelerationRate_ = rate; }

    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    // Where the indicator thumb would show (view coordinates); empty when it does not.
    Rect verticalScrollIndicatorFrame() const;
    Rect horizontalScrollIndicatorFrame() const;
    void flashScrollIndicators() {}

    // Zooming scales the delegate's viewForZoomingInScrollView between the two limits.
    Float minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(Float scale) { minimumZoomScale_ = scale; }
    Float maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(Float scale) { maximumZoomScale_ = scale; }
    Float zoomScale() const { return zoomScale_; }
    void setZoomScale(Float scale) { setZoomScaleAnimated(scale, false); }
    void setZoomScaleAnimated(Float scale, bool animated);
    // Zooms so `rect` (in the zooming view's coordinates) fills the bounds.
    void zoomToRectAnimated(const Rect& rect, bool animated);
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool on) { bouncesZoom_ = on; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return false; }

    // A finger is down and has moved (dragging) / is down at all (tracking).
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    const std::shared_ptr<PinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

    // Stops a fling or an offset animation where it is (no delegate calls).
    void stopScrolling();

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    explicit ScrollView(const Rect& frame);
    // A new size pulls an offset past the end back inside.
    void boundsSizeChanged(Size oldSize) override;
    void init() override;
    // Runs after every offset change, before the delegate hears of it (tables re-tile here).
    virtual void contentOffsetDidChange() {}

private:
    enum class Motion { None, Fling, Animation };
    void handlePan();
    void handlePinch();
    void beginFling(Point velocity);
    void startAnimationTo(Point target, bool fromFling);
    void scheduleStep();
    void step();
    void finishMotion();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clampedOffset(Point offset) const;
    // The offset change without the delegate's scroll report; false when unchanged.
    bool moveContentOffset(Point offset);
    void keepOffsetWithinContent();
    Point rubberBandedOffset(Point offset) const;
    Point pageTarget(Point velocity) const;
    std::shared_ptr<View> zoomingView();
    bool canZoom();
    void applyZoom(Float scale, std::optional<Point> anchorInZoomView);

    std::weak_ptr<ScrollViewDelegate> delegate_;
    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollsToTop_ = true;
    bool directionalLock_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool bouncesZoom_ = true;
    Float decelerationRate_ = ScrollViewDecelerationRateNormal;
    Float minimumZoomScale_ = 1;
    Float maximumZoomScale_ = 1;
    Float zoomScale_ = 1;
    Float pinchStartScale_ = 1;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    Point dragStartOffset_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;

    Motion motion_ = Motion::None;
    Point velocity_;
    Point animFrom_, animTo_;
    pf::TimeInterval animElapsed_ = 0;
    pf::TimeInterval animDuration_ = 0;
    bool animFromFling_ = false;
    pf::RunLoop::TaskId stepTask_{};
    bool stepScheduled_ = false;
};

}  // namespace ui
