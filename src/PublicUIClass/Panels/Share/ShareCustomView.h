#pragma once
// The share sheet: a dimming layer over the screen and the panel of five platforms (a sheet
// along the bottom on the phone, a card in the middle on the tablet). Platforms whose app
// is missing are greyed; a tap closes the panel, makes the share item in the background
// and hands it to the share service, whose reports go on to the caller's callbacks.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Share/BaseShareView.h"
#include "Platform/UI/View.h"

namespace ui {
class Control;
class Image;
class ViewController;
}  // namespace ui

namespace kvr {

struct ShareHelperModel;

class ShareCustomView : public ui::View, public BaseShareViewDelegate {
public:
    using SuccessBlock = std::function<void(std::int64_t platform)>;
    using FailureBlock = std::function<void(std::int64_t code, std::int64_t platform)>;

    // `image`: a std::shared_ptr<ui::Image>, an address (std::string), or empty.
    static std::shared_ptr<ShareCustomView> initWithshareWithTitleContentImageUrlShowInViewControllerSuccessBlockFailureBlock(
        const std::string& title, const std::string& content, std::any image, const std::string& url,
        const std::shared_ptr<ui::ViewController>& controller, SuccessBlock success, FailureBlock failure);
    static std::shared_ptr<ShareCustomView> initWithshareWithTitleContentImageUrlShowInViewController(
        const std::string& title, const std::string& content, std::any image, const std::string& url,
        const std::shared_ptr<ui::ViewController>& controller);

    const std::string& title() const { return title_; }
    const std::string& content() const { return content_; }
    const std::string& url() const { return url_; }
    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> key) { key_ = std::move(key); }
    const std::vector<std::shared_ptr<ui::Image>>& images() const { return images_; }
    void setImages(std::vector<std::shared_ptr<ui::Image>> images) { images_ = std::move(images); }
    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<BaseShareView>& shareView() const { return shareView_; }

    // Told once when the panel closes without a share (its cancel, its close button or the
    // dimming layer), so that its caller still hears an end.
    void setCancelledBlock(std::function<void()> block) { cancelledBlock_ = std::move(block); }

    void show();
    void dismiss();
    void cancelAction() { closeUnshared(); }
    void shareAction() {}

    // --- BaseShareViewDelegate ---
    void shareSocialPlatInfo(long tag) override;
    void cancelShare() override { closeUnshared(); }

    void shareSocialPlatInfoForsShareTagAddShareHelperModel(long tag, const std::shared_ptr<ShareHelperModel>& model);

protected:
    ShareCustomView() = default;

private:
    void setupSubViews();
    void closeUnshared();
    void fadeIn();
    void fadeOut();
    void slideUpToShow();
    void slideDownToRemove() { fadeOut(); }

    std::string title_, content_, url_;
    std::optional<std::string> key_;
    std::any image_;
    std::weak_ptr<ui::ViewController> showInViewController_;
    SuccessBlock successBlock_;
    FailureBlock shareFailureBlock_;
    std::function<void()> cancelledBlock_;
    std::shared_ptr<BaseShareView> shareView_;
    std::shared_ptr<ui::Control> overlayView_;
    std::vector<std::shared_ptr<ui::Image>> images_;
    bool forPad_ = false;
};

}  // namespace kvr
