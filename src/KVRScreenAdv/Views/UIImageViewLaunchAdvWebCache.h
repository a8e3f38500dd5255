#pragma once
// Image views showing a launch-ad picture by address through the launch ad's downloader.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

struct UIImageViewLaunchAdvWebCache {
    using Completed = std::function<void(const std::shared_ptr<ui::Image>& image, const std::string& url)>;

    // Shows the placeholder at once when given; with no address nothing else happens.
    // Every delivery is shown, even none (a failed download clears the placeholder);
    // `completed` hears only deliveries with a picture. A view gone meanwhile hears nothing.
    static void LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(const std::shared_ptr<ui::ImageView>& view,
                                                                        const std::string& url,
                                                                        const std::shared_ptr<ui::Image>& placeholder,
                                                                        unsigned options, Completed completed);
    static void LaunchAdv_setImageWithURLPlaceholderImageCompleted(const std::shared_ptr<ui::ImageView>& view,
                                                                 const std::string& url,
                                                                 const std::shared_ptr<ui::Image>& placeholder,
                                                                 Completed completed) {
        LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(view, url, placeholder, 1, std::move(completed));
    }
    static void LaunchAdv_setImageWithURLPlaceholderImage(const std::shared_ptr<ui::ImageView>& view,
                                                        const std::string& url,
                                                        const std::shared_ptr<ui::Image>& placeholder) {
        LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(view, url, placeholder, 1, nullptr);
    }
    static void LaunchAdv_setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
        LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(view, url, nullptr, 1, nullptr);
    }
};

}  // namespace kvr
