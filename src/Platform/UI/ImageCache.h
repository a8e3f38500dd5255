#pragma once
// The shared picture cache: decoded images in memory (least recently used go first once
// the cost limit is passed) and encoded files on disk under Library/Caches, one file a
// key named by the MD5 of the key. Safe on any thread. Disk writes run on the cache's
// own queue; look-ups see a write that is still pending.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {
class DispatchQueue;
}

namespace ui {

class Image;

// Where a picture came from: 0 none (downloaded), 1 disk, 2 memory.
enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

class ImageCache {
public:
    static ImageCache& sharedImageCache();

    // Bytes of decoded pixels kept in memory (64 MB at first); 0 keeps nothing.
    void setMaxMemoryCost(std::size_t bytes);
    std::size_t maxMemoryCost() const;
    std::size_t memoryCost() const;

    std::shared_ptr<Image> imageFromMemoryCacheForKey(const std::string& key);
    // Decodes the key's file and keeps the image in memory; nullptr when none decodes.
    std::shared_ptr<Image> imageFromDiskCacheForKey(const std::string& key);
    // Memory first, then disk; `type` tells which answered.
    std::shared_ptr<Image> imageFromCacheForKey(const std::string& key, ImageCacheType* type = nullptr);

    // Memory and (when asked) disk, the disk form encoded as PNG.
    void storeImageForKey(const std::shared_ptr<Image>& image, const std::string& key, bool toDisk = true);
    // With the bytes as downloaded: they are written as they are unless `recalculate`
    // asks for the image to be encoded again (or there are none).
    void storeImageRecalculateFromImageImageDataForKeyToDisk(const std::shared_ptr<Image>& image, bool recalculate,
                                                             const std::vector<std::uint8_t>& data,
                                                             const std::string& key, bool toDisk = true);
    // Encoded bytes to disk alone (a picture fetched ahead: nothing is decoded).
    void storeImageDataForKey(std::vector<std::uint8_t> data, const std::string& key);
    void removeImageForKey(const std::string& key, bool fromDisk = true);

    bool diskImageExistsWithKey(const std::string& key) const;
    // The stored bytes, from the cache's folder or any read-only folder added.
    std::optional<std::vector<std::uint8_t>> diskImageDataBySearchingAllPathsForKey(const std::string& key) const;
    // Further folders searched on reads (files named as in the cache's own folder).
    void addReadOnlyCachePath(const std::string& path);

    // The cache's folder under the current home, and a key's file in it.
    std::string diskCachePath() const;
    std::string defaultCachePathForKey(const std::string& key) const;
    static std::string cachedFileNameForKey(const std::string& key);

    void clearMemory();
    // Empties the folder on the cache's queue; `completion` runs on the main queue.
    void clearDisk(std::function<void()> completion = nullptr);
    // Bytes and number of files on disk (pending writes not counted).
    std::uint64_t getSize() const;
    std::size_t getDiskCount() const;

    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

private:
    ImageCache();
    struct MemoryEntry {
        std::shared_ptr<Image> image;
        std::size_t cost = 0;
        std::list<std::string>::iterator order;
    };
    void putInMemory(const std::string& key, const std::shared_ptr<Image>& image);
    void writeToDisk(const std::string& key, std::vector<std::uint8_t> data);
    std::string fileForKeyIn(const std::string& folder, const std::string& key) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, MemoryEntry> memory_;
    std::list<std::string> lru_;  // most recent at the front
    std::size_t memoryCost_ = 0;
    std::size_t maxMemoryCost_ = 64u << 20;
    // Writes queued and not yet on disk, by key, with a serial number so a later write
    // or a clear wins.
    struct Pending {
        std::shared_ptr<const std::vector<std::uint8_t>> data;
        std::uint64_t serial = 0;
    };
    std::map<std::string, Pending> pending_;
    std::uint64_t serial_ = 0;
    std::vector<std::string> readOnlyPaths_;
    std::shared_ptr<pf::DispatchQueue> ioQueue_;
};

}  // namespace ui
