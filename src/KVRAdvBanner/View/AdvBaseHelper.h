#pragma once
// The banner module's own pictures ("KVRAdvBanner" bundle), file checks, and its image
// view and view helpers. Beyond what the carousel needs, the helpers are the app's own
// (UIImageViewCategory, UIViewCategory) under the module's names.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class ImageView;
class View;
}  // namespace ui

namespace kvr {

class AdvBaseHelper {
public:
    AdvBaseHelper() = delete;
    static bool isExistsFile(const std::string& path);
    // The bundle's picture of that name; the module draws its dots and close mark itself
    // when the bundle has none. None for an empty name.
    static std::shared_ptr<ui::Image> themeImageWithBundleNameImageName(const std::string& bundle,
                                                                        const std::string& name);
    // "<bundle>.bundle/default.theme/<name><density>", without ".png", as the app's
    // themed pictures are found.
    static std::string relativeBundlePathName(const std::string& bundle, const std::string& name);
};

// The image-view helpers the carousel loads its pages with.
class UIImageViewAdv {
public:
    UIImageViewAdv() = delete;
    // The grey e3e3e3 placeholder.
    static std::shared_ptr<ui::Image> standardPlaceholder();
    static void Adv_setImageWithURLStr(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
    // A remote address (its lower-case form begins with "http") loads through the image
    // service; any other non-empty one is a file path; none leaves the placeholder.
    static void Adv_setImageWithURLStrPlaceholderImage(const std::shared_ptr<ui::ImageView>& view,
                                                       const std::string& url, std::shared_ptr<ui::Image> placeholder);

    // The app's image-view callbacks, which these helpers hand on.
    using ImageViewPtr = UIImageViewCategory::ImageViewPtr;
    using ImagePtr = UIImageViewCategory::ImagePtr;
    using Success = UIImageViewCategory::Success;
    using Failure = UIImageViewCategory::Failure;
    using Progress = UIImageViewCategory::Progress;
    using Completed = UIImageViewCategory::Completed;

    static void Adv_setLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path);
    static void Adv_setImageWithLocalOrRemoteURLStr(const ImageViewPtr& view, const std::string& url);
    static void Adv_setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(const ImageViewPtr& view,
                                                                             const ImagePtr& defaultImg,
                                                                             const std::string& url,
                                                                             const std::string& savePath,
                                                                             Success success, Failure failure);
    static void Adv_downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(const std::string& url,
                                                                                Progress progress,
                                                                                Completed completed);
    // Rounded copies: circular by half the show width, or by the radius given.
    static void Adv_setCornerLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path);
    static void Adv_setCornerLocalImageWithFullFileImgViewShowSize(const ImageViewPtr& view, const std::string& path,
                                                                   ui::Size showSize);
    static void Adv_setCornerImageWithURLStr(const ImageViewPtr& view, const std::string& url);
    static void Adv_setCornerImageWithURLStrRadius(const ImageViewPtr& view, const std::string& url, double radius);
    static void Adv_setCornerImageWithURLStrPlaceholderImageRadius(const ImageViewPtr& view, const std::string& url,
                                                                   const ImagePtr& placeholder, double radius);
    static void Adv_setCornerImageWithURLStrPlaceholderImage(const ImageViewPtr& view, const std::string& url,
                                                             const ImagePtr& placeholder);
};

// Frame setters, end positions, centring and show and hide animations.
class UIViewAdv {
public:
    UIViewAdv() = delete;
    using Completion = std::function<void(bool finished)>;

    static void Adv_setFrameWidth(ui::View& view, double width);
    static void Adv_setFrameHeight(ui::View& view, double height);
    static void Adv_setFrameX(ui::View& view, double x);
    static void Adv_setFrameY(ui::View& view, double y);
    static void Adv_setFrameSize(ui::View& view, ui::Size size);
    static double Adv_getEndXwith(const ui::View& view, double extra);
    static double Adv_getEndYwith(const ui::View& view, double extra);
    static double Adv_getXWithTargetViewWidthExtraX(const ui::View& view, double width, double extra);
    static void Adv_showWithTimeCompletion(const std::shared_ptr<ui::View>& view, double seconds, Completion completion);
    static void Adv_show(const std::shared_ptr<ui::View>& view);
    // Fades to 0.1; a finished fade removes the view.
    static void Adv_hideWithTimeCompletion(const std::shared_ptr<ui::View>& view, double seconds, Completion completion);
    static void Adv_setSubViewsMiddle(ui::View& view);
    static void Adv_setUIViewCenter(ui::View& view);
    static void Adv_setUIViewMiddle(ui::View& view);
    static void Adv_setUIViewCenterOf(ui::View& view, const ui::View* other);
};

}  // namespace kvr
