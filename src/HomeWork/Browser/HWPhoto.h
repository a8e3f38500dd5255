#pragma once
// One picture of the homework picture browser: a picture in memory (a photo being
// composed) or the address of the full-size picture, an optional result picture laid over
// it, and the thumbnail the browser opens from and closes into.

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
class View;
}  // namespace ui

namespace kvr {

class HWPhoto {
public:
    static std::shared_ptr<HWPhoto> create() { return std::make_shared<HWPhoto>(); }

    // When set, the page loads orignalImgUrl even though an image is given.
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<ui::Image> image) { image_ = std::move(image); }
    // An image view or a button; held weakly, it may be gone when the browser closes.
    std::shared_ptr<ui::View> srcImageView() const { return srcImageView_.lock(); }
    void setSrcImageView(const std::shared_ptr<ui::View>& view) { srcImageView_ = view; }
    const std::optional<std::string>& orignalImgUrl() const { return orignalImgUrl_; }
    void setOrignalImgUrl(std::optional<std::string> url) { orignalImgUrl_ = std::move(url); }
    const std::optional<std::string>& hkImgUrl() const { return hkImgUrl_; }
    void setHkImgUrl(std::optional<std::string> url) { hkImgUrl_ = std::move(url); }

private:
    std::optional<std::string> url_;
    std::shared_ptr<ui::Image> image_;
    std::weak_ptr<ui::View> srcImageView_;
    std::optional<std::string> orignalImgUrl_;
    std::optional<std::string> hkImgUrl_;
};

using HWPhotoPtr = std::shared_ptr<HWPhoto>;

}  // namespace kvr
