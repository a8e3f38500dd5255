/*
 * Warms the image cache for the pages of one open list and drops them from memory when that list
 * is closed. Configuring a list starts the first fetches, and each completed page then asks for
 * its neighbours, all through one step that keeps a URL from being fetched twice at once. The list
 * sits under mutex_, the running fetches and their release marks under the mutex in fetching_; the
 * two locks are never held together. Separate helpers save and load picture files, download a
 * picture synchronously and remember picture names in the user defaults.
 */
#include "Base/ImagePreload/ImagePreloadManager.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"

namespace kvr {

namespace {

constexpr const char* kImagePreloadFolder = "course/images";
// Keeps these entries apart from other keys in the shared user defaults.
constexpr const char* kImagePreloadNameKeyPrefix = "kvr.imageCache.";

// The file's extension for a picture type, or "" for one the store does not write.
std::string imagePreloadExtension(const std::string& type) {
    const std::string lower = pf::Text::lowercase(type);
    if (lower == "png") return "png";
    // Both spellings, in any letter case, end up as "jpg": a picture saved with type "JPEG"
    // becomes "name.jpg".
    if (lower == "jpg" || lower == "jpeg") return "jpg";
    return "";
}

// A page's picture leaves the memory cache; its file stays on disk.
void forgetPageInMemory(const std::string& url) {
    // The cache is addressed by the downloader's key for the URL, not by the URL itself.
    ui::ImageCache::sharedImageCache().removeImageForKey(ui::ImageDownloader::cacheKeyForURL(url), false);
}

}  // namespace

std::shared_ptr<ImagePreloadManager> ImagePreloadManager::shareImagePreloadManager() {
    static const auto shared = std::make_shared<ImagePreloadManager>();
    return shared;
}

void ImagePreloadManager::confParaAndArrayAndPreloadNumAndLoadingAndFinish(const std::string& identifier,
                                                                          const std::vector<std::string>& array,
                                                                          long preloadNum, const Block& loading,
                                                                          const Block& finish) {
    {
        std::lock_guard guard(mutex_);
        identifier_ = identifier;
        array_ = array;
        preloadNum_ = preloadNum;
    }
    {
        // A page of the new list whose fetch began for a closed one is wanted after all.
        std::lock_guard guard(fetching_->mutex);
        for (const auto& url : array) fetching_->released.erase(url);
    }
    // Both locks are released by now, so the callback may call back into this object.
    if (loading) loading();
    // The test for zero or less comes before the cast, since a negative number would turn into a
    // huge size_t. With 3 pages, 5 gives 3 and -1 gives 0.
    const std::size_t n = preloadNum <= 0 ? 0 : std::min(array.size(), static_cast<std::size_t>(preloadNum));
    for (std::size_t i = 0; i < n; ++i) cacheImage(array[i]);
    // Follows the requests; nothing here waits for the pictures to arrive.
    if (finish) finish();
}

// Only the URL matters here; the completion passed in is not called.
void ImagePreloadManager::getImageCompleted(const std::string& url, const ImageCompletion&) { cacheNext(url); }

// Requests up to two pages on either side of the given one. The addresses are copied under the
// lock and requested after it, because cacheImage takes the other lock.
void ImagePreloadManager::cacheNext(const std::string& url) {
    std::vector<std::string> neighbours;
    {
        std::lock_guard guard(mutex_);
        if (array_.empty()) return;
        auto found = std::find(array_.begin(), array_.end(), url);
        // A URL outside the list counts as position 0, so pages 1 and 2 are requested.
        const std::size_t p = found == array_.end() ? 0 : static_cast<std::size_t>(found - array_.begin());
        // The window is clamped at both ends: in 10 pages, position 5 gives 3, 4, 6 and 7, while
        // position 9 gives 7 and 8. Positions are unsigned, so p - 2 is taken only from 2 upwards;
        // size() - 1 relies on the check for an empty list above.
        const std::size_t first = p < 2 ? 0 : p - 2;
        const std::size_t last = std::min(p + 2, array_.size() - 1);
        for (std::size_t i = first; i <= last; ++i)
            if (i != p) neighbours.push_back(array_[i]);
    }
    for (auto& address : neighbours) cacheImage(address);
}

void ImagePreloadManager::cacheImage(const std::string& url) {
    if (!ui::ImageDownloader::isLoadableURL(url)) return;
    {
        std::lock_guard guard(fetching_->mutex);
        // A failed insert means that this URL is already being fetched. The completion removes it
        // again, so a later call can retry after a failure.
        if (!fetching_->urls.insert(url).second) return;
    }
    // The answer (picture or failure) only ends the fetch here; the picture stays in the cache.
    ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
        url, 0, nullptr,
        [fetching = fetching_, url](const std::shared_ptr<ui::Image>&, const std::string&, ui::ImageCacheType, bool,
                                    const std::string&) {
            bool released = false;
            {
                std::lock_guard guard(fetching->mutex);
                fetching->urls.erase(url);
                // Taking the mark away together with the fetch keeps it from affecting a later
                // fetch of the same URL.
                released = fetching->released.erase(url) > 0;
            }
            if (released) forgetPageInMemory(url);
        });
}

void ImagePreloadManager::releaseImages(const std::string& identifier) {
    std::vector<std::string> pages;
    {
        std::lock_guard guard(mutex_);
        // A late close of an old list must not clear a newer one: after "A" and then "B" were
        // configured, releasing "A" does nothing.
        if (identifier_ != identifier) return;
        pages.swap(array_);
        identifier_.clear();
        preloadNum_ = 0;
    }
    {
        std::lock_guard guard(fetching_->mutex);
        // A running fetch would put its picture back after the removal below, so it is marked for
        // its completion to forget. This marks every running fetch, including those started for
        // earlier lists.
        fetching_->released.insert(fetching_->urls.begin(), fetching_->urls.end());
    }
    for (const auto& url : pages)
        if (!url.empty()) forgetPageInMemory(url);
}

std::string ImagePreloadManager::identifier() const {
    std::lock_guard guard(mutex_);
    return identifier_;
}

// Returns a copy, so the caller's list does not follow later changes.
std::vector<std::string> ImagePreloadManager::array() const {
    std::lock_guard guard(mutex_);
    return array_;
}

long ImagePreloadManager::preloadNum() const {
    std::lock_guard guard(mutex_);
    return preloadNum_;
}

// Despite the name this is the caches folder.
std::string ImagePreloadManager::documentPath() { return pf::AppFolders::caches(); }

// Creates the folder when it is missing; the result ends in "/".
std::string ImagePreloadManager::folderPath() {
    const std::string folder = pf::FileManager::appendingPathComponent(documentPath(), kImagePreloadFolder);
    if (!pf::FileManager::isDirectoryAtPath(folder)) pf::FileManager::createDirectoryAtPath(folder, true);
    return folder + "/";
}

void ImagePreloadManager::saveImageWithFileNameOfTypeInDirectory(const std::shared_ptr<ui::Image>& image,
                                                                 const std::string& fileName,
                                                                 const std::string& type,
                                                                 const std::string& directory) {
    const std::string extension = imagePreloadExtension(type);
    if (extension.empty()) {
        std::fprintf(stderr, "文件后缀不认识\n");
        return;
    }
    // A missing image or a refused file name ends the save without a message or a result to the
    // caller.
    if (!image || !pf::FileManager::isSafeFileName(fileName)) return;
    const auto data = extension == "png" ? image->pngData() : image->jpegData(1.0);
    if (data.empty()) return;
    pf::FileManager::writeAtomically(pf::FileManager::appendingPathComponent(directory, fileName + "." + extension),
                                     data);
}

std::shared_ptr<ui::Image> ImagePreloadManager::loadImageOfTypeInDirectory(const std::string& fileName,
                                                                           const std::string& type,
                                                                           const std::string& directory) {
    // The type is appended as given, without the mapping used for saving, so the check covers the
    // whole name. A picture saved as "JPEG" is found with type "jpg".
    if (!pf::FileManager::isSafeFileName(fileName + "." + type)) return nullptr;
    return ui::Image::imageWithContentsOfFile(
        pf::FileManager::appendingPathComponent(directory, fileName + "." + type));
}

std::shared_ptr<ui::Image> ImagePreloadManager::getImageWithUrl(const std::string& url) {
    std::fprintf(stderr, "执行图片下载函数\n");
    // sendSync blocks until the answer is there, so the main thread gets nullptr at once instead
    // of a stalled interface.
    if (pf::RunLoop::isMainThread() || !ui::ImageDownloader::isLoadableURL(url)) return nullptr;
    const pf::HttpResponse response = pf::HttpClient::shared()->sendSync(pf::HttpRequest::get(url));
    if (!response.isSuccessStatus()) return nullptr;
    return ui::Image::imageWithData(response.body);
}

void ImagePreloadManager::saveImageForKeyAndName(const std::string& key, const std::string& name) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setStringForKey(name, kImagePreloadNameKeyPrefix + key);
    defaults.synchronize();
}

// Gives nullopt both for a missing entry and for one that is not a string.
std::optional<std::string> ImagePreloadManager::getImageNameForKey(const std::string& key) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const std::string stored = kImagePreloadNameKeyPrefix + key;
    if (!defaults.hasKey(stored)) return std::nullopt;
    const auto value = defaults.objectForKey(stored);
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

}  // namespace kvr
