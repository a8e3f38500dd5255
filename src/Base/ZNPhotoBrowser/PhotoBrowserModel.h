#pragma once
// One photo of the paged photo browser (a local picture, or a network one by the address
// of its full-size picture with a thumbnail), the browser's page layout and its size rules.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class ImageView;
class View;
}  // namespace ui

namespace kvr {

class PhotoBrowserModel {
public:
    static std::shared_ptr<PhotoBrowserModel> localImgTitleStrDescStrSourceView(std::shared_ptr<ui::Image> image,
                                                                               std::string title, std::string desc,
                                                                               const std::shared_ptr<ui::View>& source);
    static std::shared_ptr<PhotoBrowserModel> hostHDImgURLHostThumbnailImgTitleStrDescStrSourceView(
        std::string url, std::shared_ptr<ui::Image> thumbnail, std::string title, std::string desc,
        const std::shared_ptr<ui::View>& source);

    // Only a picture view is taken as the source; its picture and, when it clips, a snapshot are kept.
    void setSourceView(const std::shared_ptr<ui::View>& view);
    static std::shared_ptr<ui::Image> capture(ui::View& view);
    static std::vector<std::shared_ptr<ui::ImageView>> setImageViewsFromArray(const std::vector<std::shared_ptr<ui::View>>& views);

    bool isLocal = true;
    std::shared_ptr<ui::Image> localImg;
    std::string hostHDImgURL;
    std::shared_ptr<ui::Image> hostThumbnailImg;
    std::string titleStr, descStr;
    const std::shared_ptr<ui::ImageView>& sourceView() const { return sourceView_; }
    const std::shared_ptr<ui::Image>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::Image>& captureImage() const { return capture_; }

private:
    std::shared_ptr<ui::ImageView> sourceView_;
    std::shared_ptr<ui::Image> placeholder_, capture_;
};

using PhotoBrowserModelPtr = std::shared_ptr<PhotoBrowserModel>;

struct PhotoBrowser_Common {
    static ui::Size sizeWithExtraWidth(ui::Size size);
    static ui::Size sizeMinusExtraWidth(ui::Size size);
    static ui::Size ratioSizeWithImageSizeRatio(ui::Size size, ui::Float ratio);
    static ui::Size decisionShowSizeWithImgSizeContentSize(ui::Size image, ui::Size content);
    static std::shared_ptr<ui::Image> imageWithColorImageSize(const ui::Color& colour, ui::Size size);
};

// Screen-sized pages side by side, no gaps.
class PhotoBrowserLayout : public ui::CollectionViewFlowLayout {
public:
    static std::shared_ptr<PhotoBrowserLayout> create() { return ui::make<PhotoBrowserLayout>(); }

protected:
    PhotoBrowserLayout() = default;
    void init() override;
};

}  // namespace kvr
