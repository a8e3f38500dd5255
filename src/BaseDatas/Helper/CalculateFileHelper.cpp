/*
 * Measures files and folders through pf::FileManager and empties a folder. One shared object does
 * the work, and its only state is the image cache size provider, which has to be set before folder
 * totals can include that cache. Each operation checks first that the path exists.
 */
#include "BaseDatas/Helper/CalculateFileHelper.h"

#include <algorithm>
#include <mutex>

#include "Platform/Foundation/FileManager.h"

namespace kvr {

std::shared_ptr<CalculateFileHelper> CalculateFileHelper::sharedCalculateFileHelper() {
    static std::mutex lock;
    static std::shared_ptr<CalculateFileHelper> shared;
    std::lock_guard<std::mutex> guard(lock);
    // Built with new because the private constructor is out of reach for std::make_shared.
    if (!shared) shared.reset(new CalculateFileHelper());
    return shared;
}

std::int64_t CalculateFileHelper::fileSizeAtPath(const std::string& path) const {
    if (!pf::FileManager::fileExistsAtPath(path)) return 0;
    return static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(path));
}

std::int64_t CalculateFileHelper::folderSizeAtPath(const std::string& path) const {
    if (!pf::FileManager::fileExistsAtPath(path)) return 0;
    std::int64_t total = 0;
    if (auto entries = pf::FileManager::subpathsOfDirectoryAtPath(path))
        for (auto& entry : *entries) total += fileSizeAtPath(pf::FileManager::appendingPathComponent(path, entry));
    // Calling an empty std::function throws, so an unset provider is skipped and adds nothing.
    if (imageCacheSize_) total += imageCacheSize_();
    return total;
}

void CalculateFileHelper::clearCache(const std::string& path) const {
    if (!pf::FileManager::fileExistsAtPath(path)) return;
    auto entries = pf::FileManager::subpathsOfDirectoryAtPath(path);
    if (!entries) return;
    // Deepest first, so that a folder's contents go before the folder itself.
    std::sort(entries->begin(), entries->end(), [](const std::string& a, const std::string& b) { return a > b; });
    // With "a" and "a/b.txt", the longer string compares greater, so the file is removed before
    // its folder.
    for (auto& entry : *entries) pf::FileManager::removeItemAtPath(pf::FileManager::appendingPathComponent(path, entry));
}

void CalculateFileHelper::setImageCacheSizeProvider(std::function<std::int64_t()> provider) {
    imageCacheSize_ = std::move(provider);
}

}  // namespace kvr
