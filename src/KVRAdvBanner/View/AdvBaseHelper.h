#pragma once
// The banner module's own pictures ("KVRAdvBanner" bundle), and file checks.

#include <memory>
#include <string>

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
};

}  // namespace kvr
