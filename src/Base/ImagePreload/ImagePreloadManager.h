#pragma once
// Warms the shared picture cache ahead of the board's pages: when a lesson's page list is
// set its first pages are fetched, and when a page is shown the two pages on each side.
// Fetches run in the image downloader (http and https only, its size limits, off the main
// thread); failures are not reported and not retried here. Also a small disk store of
// page pictures under Caches/course/images and a user-defaults map from keys to names.
// Safe to call from any thread; the callbacks run on the caller's thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

class ImagePreloadManager {
public:
    using Block = std::function<void()>;
    using ImageCompletion = std::function<void(const std::shared_ptr<ui::Image>& image)>;

    static std::shared_ptr<ImagePreloadManager> shareImagePreloadManager();

    // Replaces the list, runs `loading`, starts fetching the first min(count, preloadNum)
    // addresses in order, then runs `finish` (the fetches have started, not ended).
    void confParaAndArrayAndPreloadNumAndLoadingAndFinish(const std::string& identifier,
                                                          const std::vector<std::string>& array, long preloadNum,
                                                          const Block& loading, const Block& finish);
    // Fetches the neighbours of the page; `completed` is never called (the cell shows
    // the page itself).
    void getImageCompleted(const std::string& url, const ImageCompletion& completed);
    // The positions p-2 .. p+2 of the list except p, where p is the address's first
    // position (0 when the list lacks it).
    void cacheNext(const std::string& url);
    // One fetch into the picture cache; addresses that are not http(s) are skipped, and so
    // is an address whose fetch from here still runs (a page's first fetch and then its
    // fetch as a neighbour would each decode a whole page).
    void cacheImage(const std::string& url);

    // The list's pictures leave the memory cache (their files stay on disk) and the list is
    // emptied: once its lesson has closed, nothing turns to its pages. Only the list of the
    // lesson `identifier`: a lesson that closes late leaves the next one's list alone.
    void releaseImages(const std::string& identifier);

    std::string identifier() const;
    std::vector<std::string> array() const;
    long preloadNum() const;

    // The app's caches folder, and its "course/images" folder (created when missing).
    static std::string documentPath();
    static std::string folderPath();
    // Type "png" writes name.png, "jpg" or "jpeg" name.jpg at full quality, any case;
    // other types, unsafe names or no image write nothing.
    static void saveImageWithFileNameOfTypeInDirectory(const std::shared_ptr<ui::Image>& image,
                                                       const std::string& fileName, const std::string& type,
                                                       const std::string& directory);
    static std::shared_ptr<ui::Image> loadImageOfTypeInDirectory(const std::string& fileName,
                                                                 const std::string& type,
                                                                 const std::string& directory);
    // Downloads and decodes at once; blocks, so it refuses the main thread (nullptr).
    static std::shared_ptr<ui::Image> getImageWithUrl(const std::string& url);

    // Names kept in user defaults under "kvr.imageCache.<key>", written through at once.
    static void saveImageForKeyAndName(const std::string& key, const std::string& name);
    static std::optional<std::string> getImageNameForKey(const std::string& key);

    ImagePreloadManager() = default;
    ImagePreloadManager(const ImagePreloadManager&) = delete;
    ImagePreloadManager& operator=(const ImagePreloadManager&) = delete;

private:
    // Addresses fetched from here and not yet answered; shared with the fetches' callbacks.
    struct Fetching {
        std::mutex mutex;
        std::set<std::string> urls;
        // Of those, the ones whose lesson closed meanwhile: their answers leave memory too.
        std::set<std::string> released;
    };

    mutable std::mutex mutex_;
    std::string identifier_;
    std::vector<std::string> array_;
    long preloadNum_ = 0;
    std::shared_ptr<Fetching> fetching_ = std::make_shared<Fetching>();
};

}  // namespace kvr
