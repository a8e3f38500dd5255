#pragma once
// Launch-ad pictures from the network, combined with the launch ad's own cache by option
// bits: 0 counts as 1; with bit 2 the cache is neither read nor written; 1 delivers a
// cached picture alone; other values deliver a cached picture first and then a fresh one.
// Downloads (http and https only, with a time-out and a size cap) and their decoding run
// on the background queue; a cached picture is delivered at once on the calling queue,
// a downloaded one on the main queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

class LaunchAdvWebImageDownload {
public:
    using Completed = std::function<void(const std::shared_ptr<ui::Image>& image, const std::string& url)>;

    static constexpr unsigned kLaunchAdvImageDefault = 1;
    static constexpr unsigned kLaunchAdvImageOnlyLoad = 2;
    // Larger bodies are refused.
    static constexpr std::size_t kLaunchAdvMaxImageBytes = 4u << 20;
    static constexpr double kLaunchAdvDownloadTimeout = 10;

    LaunchAdvWebImageDownload() = delete;

    static void LaunchAdv_downLoadImage_asyncWithURLOptionsCompleted(const std::string& url, unsigned options,
                                                                   Completed completed);
    // Blocking: call off the main thread. None for a refused address or a failed download.
    static std::shared_ptr<ui::Image> LaunchAdv_downLoadImageWithURL(const std::string& url);
    static std::shared_ptr<ui::Image> LaunchAdv_downLoadImageAndCacheWithURL(const std::string& url);

private:
    // The body of a successful answer; empty on any failure.
    static std::vector<std::uint8_t> downloadBytes(const std::string& url);
};

}  // namespace kvr
