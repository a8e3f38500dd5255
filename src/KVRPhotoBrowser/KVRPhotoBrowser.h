#pragma once
// A black, zoomable browser over pictures in a window of its own above everything: it
// grows the tapped thumbnail out of its grid cell, pages sideways, zooms each picture
// between 1 and 3 (a double tap toggles 2), and a single tap shrinks the picture back into
// the grid cell of the picture now shown, found from the grid's geometry.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace ui {
class Image;
class PageControl;
class Window;
}  // namespace ui

namespace kvr {

class KVRPhotoBrowser : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr long kPageTagBase = 100;
    static std::shared_ptr<KVRPhotoBrowser> create() { return ui::make<KVRPhotoBrowser>(ui::Rect{}); }

    void setCurrentIndex(std::int64_t index);
    std::int64_t currentIndex() const { return currentIndex_; }
    void setPhotos(std::vector<std::shared_ptr<ui::Image>> photos);
    void setNumberOfItemsInSection(std::int64_t n) { numberOfItemsInSection_ = n; }
    void setSpacingHorizontal(double s) { spacingHorizontal_ = s; }
    void setSpacingVertical(double s) { spacingVertical_ = s; }
    void setIrregularLayout(bool on) { irregularLayout_ = on; }
    void showInRect(const ui::Rect& rect);
    void disMiss();
    void updateImageWithImageAndIndex(const std::shared_ptr<ui::Image>& image, std::int64_t index);
    void loadImageWithMultiThread();
    static ui::Rect imageViewFrameWithSize(ui::Size size);
    static ui::Rect centeredFrameForScrollViewAndUIView(const ui::ScrollView& scroll, const ui::View& view);
    void handleSingleTap();
    void handleDoubleTap();

    std::shared_ptr<ui::ScrollView> pageAtIndex(std::int64_t index) const;
    const ui::Rect& currentRect() const { return currentRect_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::Window>& browserWindow() const { return window_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;

protected:
    explicit KVRPhotoBrowser(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::vector<std::shared_ptr<ui::Image>> photos_;
    std::vector<std::shared_ptr<ui::Image>> photosDataSource_;
    std::int64_t currentIndex_ = 0, numberOfItemsInSection_ = 4, oldIndex_ = 0;
    double spacingHorizontal_ = 2.5, spacingVertical_ = 2.5, oldOffsetX_ = 0;
    bool irregularLayout_ = true;
    ui::Rect currentRect_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::weak_ptr<ui::View> keyWindow_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace kvr
