#pragma once
// The launch ad's picture cache: one file per picture address under
// Library/LaunchAdvLaunchAdCache, named by the lower-case hex MD5 of the address and
// holding the downloaded bytes as they came. Nothing expires; clearing empties the folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

class LaunchAdvImageCache {
public:
    LaunchAdvImageCache() = delete;

    // The folder, made when missing (a file in its place is replaced).
    static std::string LaunchAdv_cacheImagePath();
    static void LaunchAdv_checkDirectory(const std::string& path);
    static bool LaunchAdv_createBaseDirectoryAtPath(const std::string& path);
    // None for an empty text.
    static std::optional<std::string> LaunchAdv_md5String(const std::string& text);
    // Replaces the address's file; nothing for empty bytes or an empty address.
    static bool LaunchAdv_saveImageDataImageURL(const std::vector<std::uint8_t>& data, const std::string& url);
    static std::shared_ptr<ui::Image> LaunchAdv_getCacheImageWithURL(const std::string& url);
    // The file of an address; empty for an empty address.
    static std::string LaunchAdv_cachePathForURL(const std::string& url);
};

}  // namespace kvr
