#pragma once
// Sizes of files and folders for the cache-cleaning feature, and emptying a folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvr {

class CalculateFileHelper {
public:
    static std::shared_ptr<CalculateFileHelper> sharedCalculateFileHelper();

    // Bytes of the file; 0 when nothing is there.
    std::int64_t fileSizeAtPath(const std::string& path) const;
    // Sum over every entry below the folder, plus the image cache's disk size; 0 when
    // the folder does not exist.
    std::int64_t folderSizeAtPath(const std::string& path) const;
    // Removes everything below the folder (each failure ignored); the folder stays.
    void clearCache(const std::string& path) const;

    // The disk size of the remote-image cache; 0 until the image service provides it.
    void setImageCacheSizeProvider(std::function<std::int64_t()> provider);

    CalculateFileHelper(const CalculateFileHelper&) = delete;
    CalculateFileHelper& operator=(const CalculateFileHelper&) = delete;

private:
    CalculateFileHelper() = default;
    std::function<std::int64_t()> imageCacheSize_;
};

}  // namespace kvr
