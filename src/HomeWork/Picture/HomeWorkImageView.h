#pragma once
// An answer picture filling an area: the picture at its own aspect ratio, centred and as
// large as fits, on the view's background; while an address loads a placeholder shows and
// progress goes to the delegate, a failed load shows the failure placeholder. A second
// picture (the result) can lie over it, stretched to exactly the picture's rectangle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

class HomeWorkImageViewDelegate {
public:
    virtual ~HomeWorkImageViewDelegate() = default;
    virtual void homeWorkImageLoadingAndExpectedSize(std::int64_t receivedSize, std::int64_t expectedSize) {
        (void)receivedSize, (void)expectedSize;
    }
    virtual void homeWorkImageLoadCompleted() {}
};

class HomeWorkImageView : public ui::View {
public:
    static constexpr double kFitAnimationDuration = 0.25;

    static std::shared_ptr<HomeWorkImageView> create() { return ui::make<HomeWorkImageView>(); }
    static std::shared_ptr<HomeWorkImageView> initWithImage(const std::shared_ptr<ui::Image>& image);
    static std::shared_ptr<HomeWorkImageView> initWithImageAndResultImage(const std::shared_ptr<ui::Image>& image,
                                                                          const std::shared_ptr<ui::Image>& result);
    static std::shared_ptr<HomeWorkImageView> initWithUrl(const std::optional<std::string>& url);
    static std::shared_ptr<HomeWorkImageView> initWithUrlAndResultUrl(const std::optional<std::string>& url,
                                                                      const std::optional<std::string>& resultUrl);

    std::shared_ptr<HomeWorkImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HomeWorkImageViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::ImageView>& imageView();
    const std::shared_ptr<ui::ImageView>& imageViewResult();
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    const std::shared_ptr<ui::Image>& imageResult() const { return imageResult_; }
    const std::optional<std::string>& url() const { return url_; }
    ui::Size imageSize() const { return imageSize_; }
    // The picture shown is one given or loaded, not a placeholder of a load.
    bool hasPicture() const { return image_ != nullptr && !placeholderShown_; }

    void setImage(const std::shared_ptr<ui::Image>& image);
    void setImageResult(const std::shared_ptr<ui::Image>& image);
    void setUrl(const std::optional<std::string>& url) { setUrlAndResultUrl(url, std::nullopt); }
    void setUrlAndResultUrl(const std::optional<std::string>& url, const std::optional<std::string>& resultUrl);
    void resetImageSize(ui::Size size);
    void layoutSubviews() override;
    // Told of every new `image` (placeholders included), after it is in place; the browser
    // page resets its zoom on it.
    using ImageObserver = std::function<void(const std::shared_ptr<ui::Image>& image)>;
    void setImageObserver(ImageObserver observer) { imageObserver_ = std::move(observer); }

protected:
    HomeWorkImageView() : ui::View(ui::Rect{}) {}
    void init() override;

private:
    void initUI();
    // The themed picture centred on the background colour at the view's size; none while
    // the view has no size.
    std::shared_ptr<ui::Image> placeholderWithImageName(const std::string& name) const;
    void showPlaceholder(const std::string& name);

    std::weak_ptr<HomeWorkImageViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> imageViewResult_;
    std::shared_ptr<ui::Image> image_;
    std::shared_ptr<ui::Image> imageResult_;
    std::optional<std::string> url_;
    ui::Size imageSize_{0, 0};
    bool placeholderShown_ = false;
    ImageObserver imageObserver_;
};

}  // namespace kvr
