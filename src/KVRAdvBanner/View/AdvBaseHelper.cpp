#include "KVRAdvBanner/View/AdvBaseHelper.h"

#include <filesystem>

#include "KVRAdvBanner/View/UIImageAdvExtension.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {

std::shared_ptr<ui::Image> drawnAdvPicture(const std::string& name) {
    const ui::Float scale = 2;
    if (name == "notice_close") {
        auto ctx = ui::GraphicsContext::createBitmap({20, 20}, scale);
        ctx->setFillColor(ui::Color::rgba(0, 0, 0, 0.35));
        ctx->fillEllipseInRect({0, 0, 20, 20});
        ctx->setStrokeColor(ui::Color::whiteColor());
        ctx->setLineWidth(1.5);
        ctx->moveToPoint(6.5, 6.5);
        ctx->addLineToPoint(13.5, 13.5);
        ctx->moveToPoint(13.5, 6.5);
        ctx->addLineToPoint(6.5, 13.5);
        ctx->strokePath();
        return ctx->makeImage();
    }
    ui::Color color;
    if (name == "feature_point") color = ui::Color::rgba(1, 1, 1, 0.5);
    else if (name == "feature_point_cur") color = ui::Color::whiteColor();
    else if (name == "grayDot") color = ui::Color::rgb255(204, 204, 204);
    else if (name == "blueDot") color = ui::Color::rgb255(228, 127, 17);
    else return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap({8, 4}, scale);
    ctx->setFillColor(color);
    ctx->fillRect({0, 0, 8, 4});
    return ctx->makeImage();
}

}  // namespace

bool AdvBaseHelper::isExistsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::shared_ptr<ui::Image> AdvBaseHelper::themeImageWithBundleNameImageName(const std::string& bundle,
                                                                            const std::string& name) {
    if (name.empty()) return nullptr;
    if (bundle.empty()) return ui::Image::imageNamed(name);
    if (auto found = ui::Image::imageNamed(bundle + ".bundle/default.theme/" + name)) return found;
    return bundle == "KVRAdvBanner" ? drawnAdvPicture(name) : nullptr;
}

std::shared_ptr<ui::Image> UIImageViewAdv::standardPlaceholder() {
    static const auto placeholder = UIImageAdv::Adv_imageWithColor(ui::Color::rgb255(227, 227, 227));
    return placeholder;
}

void UIImageViewAdv::Adv_setImageWithURLStr(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
    Adv_setImageWithURLStrPlaceholderImage(view, url, standardPlaceholder());
}

void UIImageViewAdv::Adv_setImageWithURLStrPlaceholderImage(const std::shared_ptr<ui::ImageView>& view,
                                                            const std::string& url,
                                                            std::shared_ptr<ui::Image> placeholder) {
    if (!view) return;
    if (url.empty() || pf::Text::asciiLowercase(url).rfind("http", 0) == 0) {
        ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(view, url, std::move(placeholder));
        return;
    }
    // A file of the app's.
    view->setImage(placeholder);
    if (auto picture = ui::Image::imageWithContentsOfFile(url)) view->setImage(picture);
}

}  // namespace kvr
