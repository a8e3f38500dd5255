#pragma once
// A full-screen pager over pictures laid over the key window: each page a picture in memory
// or a picture record (cached thumbnail first, then the full picture with a spinner), the
// neighbours fetched ahead, page views reused; a long press offers "保存到本地" and a single
// tap closes it.

#include <cstdint>
#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class ActivityIndicatorView;
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

class ImageModel;

class ScrollViewImageViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    using Item = std::variant<std::shared_ptr<ui::Image>, std::shared_ptr<ImageModel>>;
    static std::shared_ptr<ScrollViewImageViewController> create() { return ui::make<ScrollViewImageViewController>(); }

    std::vector<Item> photoDataSource;
    std::int64_t currentPageIndex = 0;

    void show();
    void hide();
    void showImages();
    void showImageViewAtIndex(std::int64_t index);
    void loadImageNearIndex(std::int64_t index);
    void handleSingleTap();
    void longPressGestureRecognized(const std::shared_ptr<ui::ImageView>& view);
    void saveImage();
    static std::shared_ptr<ui::ActivityIndicatorView> activitView();

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::set<std::shared_ptr<ui::ImageView>>& visibleImageViews() const { return visible_; }
    const std::set<std::shared_ptr<ui::ImageView>>& reusedImageViews() const { return reused_; }
    const std::shared_ptr<ui::Image>& willSaveImage() const { return willSaveImage_; }

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformActionWithSender(const std::string& action, ui::Object* sender) const override;
    bool performActionWithSender(const std::string& action, ui::Object* sender) override;
    void loadView() override;
    void viewDidLoad() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    ScrollViewImageViewController() = default;

private:
    void setupScrollView();
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::set<std::shared_ptr<ui::ImageView>> visible_, reused_;
    std::shared_ptr<ui::Image> willSaveImage_;
    bool statusBarHiddenInited_ = false;
};

}  // namespace kvr
