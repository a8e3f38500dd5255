/*
 * Turns a picture address into a file name, writes downloaded bytes under that name and reads them
 * back as a decoded picture. Saving and reading both go through LaunchAdv_cachePathForURL, so they
 * agree on the name, and that call checks the folder too, so a mere lookup can create it. The
 * class keeps no state in memory: what one call leaves for the next is on disk. Failures come back
 * as false, an empty path or a null picture, not as exceptions from the file calls, which take an
 * error_code.
 */
#include "KVRScreenAdv/Views/LaunchAdvImageCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "KVRScreenAdv/Views/UIImageLaunchAdvEnlarge.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Crypto.h"

namespace kvr {

namespace fs = std::filesystem;

std::string LaunchAdvImageCache::LaunchAdv_cacheImagePath() {
    const std::string path = pf::AppFolders::library() + "/LaunchAdvLaunchAdCache";
    LaunchAdv_checkDirectory(path);
    return path;
}

// symlink_status does not follow links, so a link counts as "not a directory" even when it points
// to one; the link itself is then removed and a real folder made in its place. If the status can't
// be read, exists() is false and creation is tried.
void LaunchAdvImageCache::LaunchAdv_checkDirectory(const std::string& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) {
        LaunchAdv_createBaseDirectoryAtPath(path);
    } else if (!fs::is_directory(status)) {
        fs::remove(path, ec);
        LaunchAdv_createBaseDirectoryAtPath(path);
    }
}

// Missing parent folders are made too. Success is judged by ec and not by the returned bool, which
// is false when the folder was already there.
bool LaunchAdvImageCache::LaunchAdv_createBaseDirectoryAtPath(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        std::fprintf(stderr, "create cache directory failed, error = %s\n", ec.message().c_str());
        return false;
    }
    // Nothing here is backed up, so there is no backup flag to set.
    std::fprintf(stderr, "LaunchAdvLaunchAdCachePath:%s\n", path.c_str());
    return true;
}

std::optional<std::string> LaunchAdvImageCache::LaunchAdv_md5String(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return pf::Crypto::md5Hex(text, false);
}

// The whole address is hashed, so two addresses that differ only in their query get separate
// files.
std::string LaunchAdvImageCache::LaunchAdv_cachePathForURL(const std::string& url) {
    auto name = LaunchAdv_md5String(url);
    if (!name) return {};
    // The name is hex digits only, so it cannot leave the folder.
    return LaunchAdv_cacheImagePath() + "/" + *name;
}

bool LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL(const std::vector<std::uint8_t>& data,
                                                          const std::string& url) {
    if (data.empty()) return false;
    const std::string path = LaunchAdv_cachePathForURL(url);
    if (path.empty()) return false;
    // Written beside and renamed, so a reader never sees half a file.
    const std::string partial = path + ".part";
    bool ok = false;
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // rename below.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        ok = static_cast<bool>(out);
    }
    std::error_code ec;
    // Both names are in the same folder, so the rename stays on one file system and takes the
    // place of an earlier file for this address.
    if (ok) fs::rename(partial, path, ec);
    if (!ok || ec) {
        fs::remove(partial, ec);
        std::fprintf(stderr, "cache file error for URL: %s\n", url.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<ui::Image> LaunchAdvImageCache::LaunchAdv_getCacheImageWithURL(const std::string& url) {
    const std::string path = LaunchAdv_cachePathForURL(url);
    if (path.empty()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives an empty vector, for which the decoder returns null.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(bytes);
}

}  // namespace kvr
