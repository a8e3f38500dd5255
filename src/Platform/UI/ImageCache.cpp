/*
 * Keeps pictures at two levels: decoded images in a map bounded by their pixel cost, and encoded
 * bytes in files written by a serial queue. A read tries memory, then bytes still waiting to be
 * written, then the cache's folder and the added read-only ones. One mutex guards the map, the
 * recency list, the cost total and the pending writes; decoding, encoding and file work run
 * outside it. Store, remove and clear change the pending writes at once and leave the files to the
 * queue, whose order settles which one wins.
 */
#include "Platform/UI/ImageCache.h"

#include <algorithm>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Image.h"

namespace ui {

namespace {
const char* const kFolderName = "com.kvr.imageCache";

// Four bytes a pixel, so a 1024x768 image costs 3,145,728 and 21 of them fit the first limit of
// 67,108,864. Both sides are widened before multiplying, so the product is not worked out in a
// narrower type.
std::size_t costOf(const Image& image) {
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

// "name@2x.png" keys come back at scale 2, as files of that name load.
double scaleForKey(const std::string& key) {
    std::string name = key.substr(0, key.find_first_of("?#"));
    auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (stem.ends_with("@3x")) return 3;
    if (stem.ends_with("@2x")) return 2;
    return 1;
}
}  // namespace

ImageCache& ImageCache::sharedImageCache() {
    static ImageCache* cache = new ImageCache();  // lives to the end: the io queue may still run
    return *cache;
}

// Removal and clearing count on this queue being serial: a file job queued later runs after a
// write that has already begun.
ImageCache::ImageCache() : ioQueue_(pf::DispatchQueue::serial("cn.kvr.imageCache.io")) {}

void ImageCache::setMaxMemoryCost(std::size_t bytes) {
    std::lock_guard guard(mutex_);
    maxMemoryCost_ = bytes;
    while (memoryCost_ > maxMemoryCost_ && !lru_.empty()) {
        auto it = memory_.find(lru_.back());
        memoryCost_ -= it->second.cost;
        memory_.erase(it);
        lru_.pop_back();
    }
}

std::size_t ImageCache::maxMemoryCost() const {
    std::lock_guard guard(mutex_);
    return maxMemoryCost_;
}

std::size_t ImageCache::memoryCost() const {
    std::lock_guard guard(mutex_);
    return memoryCost_;
}

void ImageCache::putInMemory(const std::string& key, const std::shared_ptr<Image>& image) {
    std::lock_guard guard(mutex_);
    // The old entry goes first, so storing a key twice does not count its cost twice. When the new
    // image is over the limit by itself, the key ends up with no entry rather than with the
    // outdated image.
    auto old = memory_.find(key);
    if (old != memory_.end()) {
        memoryCost_ -= old->second.cost;
        lru_.erase(old->second.order);
        memory_.erase(old);
    }
    std::size_t cost = costOf(*image);
    if (cost > maxMemoryCost_) return;
    lru_.push_front(key);
    // The list node comes before the map entry because the entry keeps an iterator to it. List
    // iterators stay valid while other nodes come and go or are moved by splice, so a later
    // removal need not search the list.
    memory_[key] = MemoryEntry{image, cost, lru_.begin()};
    memoryCost_ += cost;
    // The new entry sits at the front and fits the limit by itself, so the loop stops before
    // reaching it. With a limit of 10 and costs 6 then 5, the total of 11 drops the 6 and leaves
    // 5.
    while (memoryCost_ > maxMemoryCost_ && !lru_.empty()) {
        auto it = memory_.find(lru_.back());
        memoryCost_ -= it->second.cost;
        memory_.erase(it);
        lru_.pop_back();
    }
}

std::shared_ptr<Image> ImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    if (key.empty()) return nullptr;
    std::lock_guard guard(mutex_);
    auto it = memory_.find(key);
    if (it == memory_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.order);
    return it->second.image;
}

std::shared_ptr<Image> ImageCache::imageFromDiskCacheForKey(const std::string& key) {
    if (key.empty()) return nullptr;
    auto data = diskImageDataBySearchingAllPathsForKey(key);
    if (!data) return nullptr;
    auto image = Image::imageWithData(*data, scaleForKey(key));
    if (image) putInMemory(key, image);
    return image;
}

std::shared_ptr<Image> ImageCache::imageFromCacheForKey(const std::string& key, ImageCacheType* type) {
    // Set first, so a miss leaves None behind instead of the caller's old value.
    if (type) *type = ImageCacheType::None;
    if (auto image = imageFromMemoryCacheForKey(key)) {
        if (type) *type = ImageCacheType::Memory;
        return image;
    }
    auto image = imageFromDiskCacheForKey(key);
    if (image && type) *type = ImageCacheType::Disk;
    return image;
}

void ImageCache::storeImageForKey(const std::shared_ptr<Image>& image, const std::string& key, bool toDisk) {
    storeImageRecalculateFromImageImageDataForKeyToDisk(image, true, {}, key, toDisk);
}

void ImageCache::storeImageRecalculateFromImageImageDataForKeyToDisk(const std::shared_ptr<Image>& image,
                                                                     bool recalculate,
                                                                     const std::vector<std::uint8_t>& data,
                                                                     const std::string& key, bool toDisk) {
    if (!image || key.empty()) return;
    putInMemory(key, image);
    if (!toDisk) return;
    std::vector<std::uint8_t> bytes = (recalculate || data.empty()) ? image->pngData() : data;
    if (bytes.empty()) return;
    writeToDisk(key, std::move(bytes));
}

void ImageCache::storeImageDataForKey(std::vector<std::uint8_t> data, const std::string& key) {
    if (data.empty() || key.empty()) return;
    writeToDisk(key, std::move(data));
}

void ImageCache::writeToDisk(const std::string& key, std::vector<std::uint8_t> data) {
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    std::uint64_t serial;
    {
        std::lock_guard guard(mutex_);
        serial = ++serial_;
        // Registered before the job is queued, so a look-up finds the bytes from here on. A second
        // write of the key replaces the entry: with serials 5 and 6 queued, the job for 5 sees 6
        // and returns, and the job for 6 writes the file.
        pending_[key] = Pending{shared, serial};
    }
    std::string path = defaultCachePathForKey(key);
    ioQueue_->async([this, key, shared, serial, path] {
        {
            // A clear or a newer write of the key since: this write is void.
            std::lock_guard guard(mutex_);
            auto it = pending_.find(key);
            if (it == pending_.end() || it->second.serial != serial) return;
        }
        pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true);
        pf::FileManager::writeAtomically(path, *shared);
        std::lock_guard guard(mutex_);
        auto it = pending_.find(key);
        // The lock was off during the file write, so a newer write may have taken the entry; that
        // one stays for its own job to remove.
        if (it != pending_.end() && it->second.serial == serial) pending_.erase(it);
    });
}

void ImageCache::removeImageForKey(const std::string& key, bool fromDisk) {
    if (key.empty()) return;
    std::string path = defaultCachePathForKey(key);
    {
        std::lock_guard guard(mutex_);
        auto it = memory_.find(key);
        if (it != memory_.end()) {
            memoryCost_ -= it->second.cost;
            lru_.erase(it->second.order);
            memory_.erase(it);
        }
        if (!fromDisk) return;
        // Dropping the entry voids a write still waiting in the queue. One already writing
        // finishes first, and the removal queued below then deletes its file.
        pending_.erase(key);
        ++serial_;
    }
    ioQueue_->async([path] { pf::FileManager::removeItemAtPath(path); });
}

// The hash gives 32 hex digits whatever the key's length, so an address with slashes in it still
// makes a single file name.
std::string ImageCache::cachedFileNameForKey(const std::string& key) { return pf::Crypto::md5Hex(key); }

std::string ImageCache::diskCachePath() const {
    return pf::FileManager::appendingPathComponent(pf::AppFolders::caches(), kFolderName);
}

std::string ImageCache::fileForKeyIn(const std::string& folder, const std::string& key) const {
    return pf::FileManager::appendingPathComponent(folder, cachedFileNameForKey(key));
}

std::string ImageCache::defaultCachePathForKey(const std::string& key) const {
    return fileForKeyIn(diskCachePath(), key);
}

void ImageCache::addReadOnlyCachePath(const std::string& path) {
    if (path.empty()) return;
    std::lock_guard guard(mutex_);
    readOnlyPaths_.push_back(path);
}

bool ImageCache::diskImageExistsWithKey(const std::string& key) const {
    if (key.empty()) return false;
    {
        std::lock_guard guard(mutex_);
        // A pending write counts as present. The read-only folders are not looked at here, so a
        // key that diskImageDataBySearchingAllPathsForKey finds can still give false.
        if (pending_.count(key)) return true;
    }
    return pf::FileManager::fileExistsAtPath(defaultCachePathForKey(key));
}

std::optional<std::vector<std::uint8_t>> ImageCache::diskImageDataBySearchingAllPathsForKey(
    const std::string& key) const {
    if (key.empty()) return std::nullopt;
    std::vector<std::string> folders;
    {
        std::lock_guard guard(mutex_);
        auto it = pending_.find(key);
        // Pending bytes come before the files, because a file of that key may still hold an older
        // version.
        if (it != pending_.end()) return *it->second.data;
        folders = readOnlyPaths_;
    }
    // The cache's own folder is searched ahead of the added ones, which follow in the order they
    // were added. An empty file counts as a miss and the search goes on.
    folders.insert(folders.begin(), diskCachePath());
    for (const auto& folder : folders) {
        auto data = pf::FileManager::contentsAtPath(fileForKeyIn(folder, key));
        if (data && !data->empty()) return data;
    }
    return std::nullopt;
}

void ImageCache::clearMemory() {
    std::lock_guard guard(mutex_);
    memory_.clear();
    lru_.clear();
    memoryCost_ = 0;
}

void ImageCache::clearDisk(std::function<void()> completion) {
    std::string folder = diskCachePath();
    {
        std::lock_guard guard(mutex_);
        // With the table empty, jobs waiting in the queue return without writing. A store made
        // after this call queues behind the folder's removal, so its file is not swept away.
        pending_.clear();
        ++serial_;
    }
    ioQueue_->async([folder, completion = std::move(completion)]() mutable {
        pf::FileManager::removeItemAtPath(folder);
        pf::FileManager::createDirectoryAtPath(folder, true);
        if (completion) pf::dispatchAsyncMain(std::move(completion));
    });
}

// A write still in flight (its temporary file) is not in the cache yet: counting it would
// give a size that drops to nothing while the file is renamed into place.
std::uint64_t ImageCache::getSize() const {
    std::uint64_t total = 0;
    auto names = pf::FileManager::contentsOfDirectoryAtPath(diskCachePath());
    if (!names) return 0;
    for (const auto& name : *names)
        if (!pf::FileManager::isTemporaryFileName(name))
            total += pf::FileManager::fileSizeAtPath(pf::FileManager::appendingPathComponent(diskCachePath(), name));
    return total;
}

std::size_t ImageCache::getDiskCount() const {
    auto names = pf::FileManager::contentsOfDirectoryAtPath(diskCachePath());
    if (!names) return 0;
    return static_cast<std::size_t>(
        std::count_if(names->begin(), names->end(), [](const std::string& n) { return !pf::FileManager::isTemporaryFileName(n); }));
}

}  // namespace ui
