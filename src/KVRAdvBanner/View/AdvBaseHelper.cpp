/*
 * Supplies the banner module's pictures and its image and view helpers. A themed picture is looked
 * up in the bundle first, and for the module's own bundle a small drawn one stands in when the
 * lookup finds none. Banner pictures are routed by their address, either to the image downloader
 * or to a file read, with a placeholder in both cases. The remaining helpers hold no state and
 * pass their arguments on to the app's shared categories, so a change of behaviour there shows
 * here too.
 */
#include "KVRAdvBanner/View/AdvBaseHelper.h"

#include <filesystem>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "KVRAdvBanner/View/UIImageAdvExtension.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {

// Draws the close mark or a page dot by name, and returns nullptr for a name it doesn't know. Each
// call draws a new image, as nothing is cached here.
std::shared_ptr<ui::Image> drawnAdvPicture(const std::string& name) {
    const ui::Float scale = 2;
    if (name == "notice_close") {
        auto ctx = ui::GraphicsContext::createBitmap({20, 20}, scale);
        ctx->setFillColor(ui::Color::rgba(0, 0, 0, 0.35));
        ctx->fillEllipseInRect({0, 0, 20, 20});
        ctx->setStrokeColor(ui::Color::whiteColor());
        ctx->setLineWidth(1.5);
        // Two separate lines stroked together make the cross. Both run from 6.5 to 13.5, so they
        // are centred on 10, the middle of the disc.
        ctx->moveToPoint(6.5, 6.5);
        ctx->addLineToPoint(13.5, 13.5);
        ctx->moveToPoint(13.5, 6.5);
        ctx->addLineToPoint(6.5, 13.5);
        ctx->strokePath();
        return ctx->makeImage();
    }
    // The names are only lookup keys: "blueDot" is in fact filled with an orange, 228, 127, 17.
    ui::Color color;
    if (name == "feature_point") color = ui::Color::rgba(1, 1, 1, 0.5);
    else if (name == "feature_point_cur") color = ui::Color::whiteColor();
    else if (name == "grayDot") color = ui::Color::rgb255(204, 204, 204);
    else if (name == "blueDot") color = ui::Color::rgb255(228, 127, 17);
    else return nullptr;
    // The same 8 by 4 as the dot buttons that AdBannersView lays out, so the two sizes should
    // change together.
    auto ctx = ui::GraphicsContext::createBitmap({8, 4}, scale);
    ctx->setFillColor(color);
    ctx->fillRect({0, 0, 8, 4});
    return ctx->makeImage();
}

}  // namespace

// The error_code overload reports a failure, such as a folder that can't be read, as false instead
// of throwing. A directory counts as existing too.
bool AdvBaseHelper::isExistsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::shared_ptr<ui::Image> AdvBaseHelper::themeImageWithBundleNameImageName(const std::string& bundle,
                                                                            const std::string& name) {
    // Checked before the bundle, so an empty name gives nullptr whichever bundle is asked for.
    if (name.empty()) return nullptr;
    // Without a bundle the name is looked up among the app's general pictures, and the drawn ones
    // are not tried.
    if (bundle.empty()) return ui::Image::imageNamed(name);
    // The bundle's picture wins, so a theme can replace a drawn one by supplying the same name.
    if (auto found = BaseHelper::themeImageWithBundleNameImageName(bundle, name)) return found;
    // Other bundles get nullptr even for a name such as "grayDot", so callers must expect a null
    // picture.
    return bundle == "KVRAdvBanner" ? drawnAdvPicture(name) : nullptr;
}

std::string AdvBaseHelper::relativeBundlePathName(const std::string& bundle, const std::string& name) {
    return BaseHelper::relativeBundlePathName(bundle, name);
}

std::shared_ptr<ui::Image> UIImageViewAdv::standardPlaceholder() {
    // Made on the first call and then shared by all views. Initialisation of a local static runs
    // once even if several threads arrive together.
    static const auto placeholder = UIImageAdv::Adv_imageWithColor(ui::Color::rgb255(227, 227, 227));
    return placeholder;
}

// Uses the shared grey picture; the carousel takes this way for a banner that is missing or has no
// placeholder of its own.
void UIImageViewAdv::Adv_setImageWithURLStr(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
    Adv_setImageWithURLStrPlaceholderImage(view, url, standardPlaceholder());
}

void UIImageViewAdv::Adv_setImageWithURLStrPlaceholderImage(const std::shared_ptr<ui::ImageView>& view,
                                                            const std::string& url,
                                                            std::shared_ptr<ui::Image> placeholder) {
    if (!view) return;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. "HTTPS" in capitals passes after lowercasing, while "pics/http.png" doesn't and is
    // read as a file. An empty address also goes to the downloader, never to the file read.
    if (url.empty() || pf::Text::asciiLowercase(url).rfind("http", 0) == 0) {
        // Moving the placeholder is fine here because this branch returns; the file branch below
        // still needs its own.
        ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(view, url, std::move(placeholder));
        return;
    }
    // A file of the app's.
    view->setImage(placeholder);
    // The placeholder is already set, so a file that can't be loaded leaves it showing instead of
    // the picture a reused view had before. The result is used straight away, so the file is read
    // on the calling thread.
    if (auto picture = ui::Image::imageWithContentsOfFile(url)) view->setImage(picture);
}

// From here on the image helpers only forward: arguments go through unchecked, and the rules for
// null views, bad paths and failed loads are those of UIImageViewCategory.
void UIImageViewAdv::Adv_setLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path) {
    UIImageViewCategory::setLocalImageWithFullFile(view, path);
}
void UIImageViewAdv::Adv_setImageWithLocalOrRemoteURLStr(const ImageViewPtr& view, const std::string& url) {
    UIImageViewCategory::setImageWithLocalOrRemoteURLStr(view, url);
}
// The callbacks are taken by value and moved on, so they are handed over without another copy.
// This wrapper never calls them itself.
void UIImageViewAdv::Adv_setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(
    const ImageViewPtr& view, const ImagePtr& defaultImg, const std::string& url, const std::string& savePath,
    Success success, Failure failure) {
    UIImageViewCategory::setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(view, defaultImg, url, savePath,
                                                                                  std::move(success), std::move(failure));
}
// Takes no view: the outcome reaches the caller only through the two callbacks.
void UIImageViewAdv::Adv_downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(const std::string& url,
                                                                                     Progress progress,
                                                                                     Completed completed) {
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(url, std::move(progress),
                                                                                     std::move(completed));
}
// The corner helpers differ in their source, file or address, and in whether the caller gives a
// size, radius or placeholder. Those not given are left to the category's own defaults.
void UIImageViewAdv::Adv_setCornerLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path) {
    UIImageViewCategory::setCornerLocalImageWithFullFile(view, path);
}
void UIImageViewAdv::Adv_setCornerLocalImageWithFullFileImgViewShowSize(const ImageViewPtr& view,
                                                                        const std::string& path, ui::Size showSize) {
    UIImageViewCategory::setCornerLocalImageWithFullFileImgViewShowSize(view, path, showSize);
}
void UIImageViewAdv::Adv_setCornerImageWithURLStr(const ImageViewPtr& view, const std::string& url) {
    UIImageViewCategory::setCornerImageWithURLStr(view, url);
}
void UIImageViewAdv::Adv_setCornerImageWithURLStrRadius(const ImageViewPtr& view, const std::string& url,
                                                        double radius) {
    UIImageViewCategory::setCornerImageWithURLStrRadius(view, url, radius);
}
// The full form for addresses, with both placeholder and radius chosen by the caller.
void UIImageViewAdv::Adv_setCornerImageWithURLStrPlaceholderImageRadius(const ImageViewPtr& view,
                                                                        const std::string& url,
                                                                        const ImagePtr& placeholder, double radius) {
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImageRadius(view, url, placeholder, radius);
}
void UIImageViewAdv::Adv_setCornerImageWithURLStrPlaceholderImage(const ImageViewPtr& view, const std::string& url,
                                                                  const ImagePtr& placeholder) {
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(view, url, placeholder);
}

// The view helpers forward in the same way. Those that take a reference need a live view; the
// animated ones take a shared pointer.
void UIViewAdv::Adv_setFrameWidth(ui::View& view, double width) { UIViewCategory::setFrameWidth(view, width); }
void UIViewAdv::Adv_setFrameHeight(ui::View& view, double height) { UIViewCategory::setFrameHeight(view, height); }
void UIViewAdv::Adv_setFrameX(ui::View& view, double x) { UIViewCategory::setFrameX(view, x); }
void UIViewAdv::Adv_setFrameY(ui::View& view, double y) { UIViewCategory::setFrameY(view, y); }
void UIViewAdv::Adv_setFrameSize(ui::View& view, ui::Size size) { UIViewCategory::setFrameSize(view, size); }
// This and the two below only compute a position and return it; the view is const and isn't moved.
double UIViewAdv::Adv_getEndXwith(const ui::View& view, double extra) { return UIViewCategory::getEndXwith(view, extra); }
double UIViewAdv::Adv_getEndYwith(const ui::View& view, double extra) { return UIViewCategory::getEndYwith(view, extra); }
double UIViewAdv::Adv_getXWithTargetViewWidthExtraX(const ui::View& view, double width, double extra) {
    return UIViewCategory::getXWithTargetViewWidthExtraX(view, width, extra);
}
// The duration is in seconds, and the completion is moved on to the category, which decides when
// it runs.
void UIViewAdv::Adv_showWithTimeCompletion(const std::shared_ptr<ui::View>& view, double seconds,
                                           Completion completion) {
    UIViewCategory::showWithTimeCompletion(view, seconds, std::move(completion));
}
void UIViewAdv::Adv_show(const std::shared_ptr<ui::View>& view) { UIViewCategory::show(view); }
void UIViewAdv::Adv_hideWithTimeCompletion(const std::shared_ptr<ui::View>& view, double seconds,
                                           Completion completion) {
    UIViewCategory::hideWithTimeCompletion(view, seconds, std::move(completion));
}
void UIViewAdv::Adv_setSubViewsMiddle(ui::View& view) { UIViewCategory::setSubViewsMiddle(view); }
void UIViewAdv::Adv_setUIViewCenter(ui::View& view) { UIViewCategory::setUIViewCenter(view); }
void UIViewAdv::Adv_setUIViewMiddle(ui::View& view) { UIViewCategory::setUIViewMiddle(view); }
// The other view is a plain pointer that is neither owned nor checked here, so it must stay alive
// for the call.
void UIViewAdv::Adv_setUIViewCenterOf(ui::View& view, const ui::View* other) {
    UIViewCategory::setUIViewCenterOf(view, other);
}

}  // namespace kvr
