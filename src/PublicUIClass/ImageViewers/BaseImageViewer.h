/*
 * Shows pictures through two layers of scroll views: the viewer's own pages sideways, and inside
 * it a BaseZoomingImageView per picture scales that picture. Both classes are scroll view
 * delegates, so the end of a slide arrives at the viewer and zoom callbacks arrive at the page.
 * BaseViewState keeps what is needed to put a borrowed picture back under its old parent. A caller
 * creates a viewer, sets its options and delegate, and hands over the views on screen with the one
 * to start from.
 */
#pragma once
// The full-screen zooming viewer over pictures already on screen: the tapped picture grows
// from its place into a fitted frame while the screen behind darkens and shrinks; pages
// slide sideways, pinch to zoom; a tap, the back button or a vertical drag of 100 points
// closes it and the picture goes back. An optional bar holds back, "i/n" and delete.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class Image;
class Label;
class PanGestureRecognizer;
}  // namespace ui

namespace kvr {

class BaseImageViewer;

// The hooks have empty bodies, so a receiver overrides just those it needs, and the viewer
// argument lets one receiver serve several viewers. The viewer holds its receiver weakly, so
// something else has to own it.
class BaseImageViewerDelegate {
public:
    virtual ~BaseImageViewerDelegate() = default;
    virtual void imageViewerWillDismissWithSelectedView(BaseImageViewer& viewer, const std::shared_ptr<ui::ImageView>& view) {
        (void)viewer, (void)view;
    }
    virtual void imageViewerDidDismissWithSelectedView(BaseImageViewer& viewer, const std::shared_ptr<ui::ImageView>& view) {
        (void)viewer, (void)view;
    }
    virtual void delBtnClickedIndex(BaseImageViewer& viewer, std::int64_t index) { (void)viewer, (void)index; }
};

// Where a picture lived before the viewer took it.
class BaseViewState {
public:
    // Weak, so remembering the parent does not keep it alive; if it goes away meanwhile, lock()
    // gives null and there is no place to return to.
    std::weak_ptr<ui::View> superview;
    // Kept together with the transform because, once a view is scaled or rotated, its frame is
    // just the box around the result and does not describe the placement alone.
    ui::Rect frame;
    ui::AffineTransform transform;
    bool userInteratctionEnabled = true;

    static std::shared_ptr<BaseViewState> viewStateForView(const ui::View& view);
    void setStateWithView(ui::View& view);
};

// One page: a zooming scroll view around one picture.
class BaseZoomingImageView : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<BaseZoomingImageView> create(const ui::Rect& frame) {
        return ui::make<BaseZoomingImageView>(frame);
    }
    // The getters return references to the members; copy the pointer to hold on to an object
    // beyond a later change of the page.
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setImageView(const std::shared_ptr<ui::ImageView>& view);
    std::shared_ptr<ui::Image> image() const;
    void setImage(const std::shared_ptr<ui::Image>& image);
    bool isViewing() const;
    void imageDidChange();
    void resetZoomScale();
    // The page's scroll view asks here which view to scale, then reports each change of scale to
    // scrollViewDidZoom.
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;

protected:
    explicit BaseZoomingImageView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> imageView_;
};

class BaseImageViewer : public ui::View, public ui::ScrollViewDelegate {
public:
    // Starts with an empty frame, as ZNSideScrollingImagePicker uses it, so code run at
    // construction cannot count on a size.
    static std::shared_ptr<BaseImageViewer> create() { return ui::make<BaseImageViewer>(ui::Rect{}); }
    static std::shared_ptr<BaseImageViewer> initWithFrame(const ui::Rect& frame) { return ui::make<BaseImageViewer>(frame); }

    void showWithImageViewsSelectedView(const std::vector<std::shared_ptr<ui::View>>& views,
                                        const std::shared_ptr<ui::View>& selected);
    void showWithSelectedView(const std::shared_ptr<ui::ImageView>& selected);
    void setImageViewsFromArray(const std::vector<std::shared_ptr<ui::View>>& views);
    void prepareToDismiss();
    void dismissWithAnimate();
    std::int64_t pageIndex() const;
    std::shared_ptr<ui::ImageView> currentView() const;
    void CreateNavigationBarView(std::int64_t selectedIndex);
    void backBtnClicked();
    void delBtnClicked();
    void tappedScrollView();
    void didPan(ui::PanGestureRecognizer& pan);
    // Arrives when a sideways slide has come to rest, not at each step of it.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // The picture's frame fitted into w x h, centred.
    static ui::Rect fittedFrame(const ui::ImageView& view, ui::Float w, ui::Float h);

    void setBackgroundColor(std::optional<ui::Color> color) override;
    // Null when no receiver was set or it is already gone, so test the result before calling
    // through it.
    std::shared_ptr<BaseImageViewerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<BaseImageViewerDelegate>& d) { delegate_ = d; }
    double backgroundScale() const { return backgroundScale_; }
    void setBackgroundScale(double s) { backgroundScale_ = s; }
    bool isShowNavigationBar() const { return isShowNavigationBar_; }
    void setIsShowNavigationBar(bool on) { isShowNavigationBar_ = on; }
    const std::vector<std::shared_ptr<ui::ImageView>>& imgViews() const { return imgViews_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& navigationBarView() const { return navigationBarView_; }
    const std::shared_ptr<ui::Label>& labelIndex() const { return labelIndex_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return pan_; }

protected:
    explicit BaseImageViewer(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::View> hostWindow() const;
    void updateIndexLabel();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::shared_ptr<ui::ImageView>> imgViews_;
    // The bar and its label start out null, and isShowNavigationBar_ is off by default, so users
    // of their getters must allow for null.
    std::shared_ptr<ui::View> navigationBarView_;
    std::shared_ptr<ui::Label> labelIndex_;
    std::weak_ptr<BaseImageViewerDelegate> delegate_;
    // A factor, not a percentage: at 0.95 a width of 400 points becomes 380.
    double backgroundScale_ = 0.95;
    bool isShowNavigationBar_ = false;
    ui::Color pagerColor_ = ui::Color::white(0.1);
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::ImageView> dragged_;
};

}  // namespace kvr
