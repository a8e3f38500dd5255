/*
 * Turns picture files on disk into album listings and decoded, upright images. Loading the groups
 * walks the album folder and builds one asset per picture from its header alone, so that listing
 * decodes no pixels. Pixels are decoded only when an asset is asked for an image, and those
 * requests end in decodeFile and decodeData, where size caps, scaling and orientation are applied.
 * The two thumbnail kinds pass through one process-wide cache guarded by a mutex, so assets can be
 * used from background queues while the main queue asks for hits.
 */
#include "Platform/UI/PhotoAlbumLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <unordered_map>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageSource.h"
#include "Platform/UI/JpegDecode.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/Screen.h"

namespace ui {

namespace {

namespace fs = std::filesystem;

// A PNG's size is in its first chunk; a JPEG's header is found by walking its segments.
constexpr std::size_t kPNGHeaderBytes = 24;
// Budget in bytes, at four bytes a pixel as costOf counts them. A 160 by 160 square costs 102,400
// bytes, so about 655 of them fit in these 64 MiB.
constexpr std::size_t kPhotoCacheCost = 64u << 20;

bool photoIsPictureName(const fs::path& path) {
    std::string ext = path.extension().string();
    // Lower-casing lets "IMG.JPG" pass. The lambda takes an unsigned char because tolower is
    // undefined for negative char values, which bytes of a non-ASCII name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

// Returns at most `limit` bytes. A shorter file gives just what was read, and one that does not
// open gives an empty vector, so callers check the size and need no error code.
std::vector<std::uint8_t> photoReadFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The decoded pictures the assets share, least recently used dropped first.
class PhotoThumbnailCache {
public:
    std::shared_ptr<Image> get(const std::string& key) {
        // Even a lookup changes the order of the list, so it needs the same lock as a write.
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing moves the node to the front without copying it or invalidating iterators, so
        // the one stored in index_ stays right.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    void put(const std::string& key, const std::shared_ptr<Image>& image) {
        if (!image) return;
        std::lock_guard lock(mutex_);
        // A key already present is taken out first, with its cost. Otherwise the old node would
        // stay in the list with no index entry of its own and its bytes would be counted on top of
        // the new ones.
        if (auto it = index_.find(key); it != index_.end()) {
            cost_ -= costOf(*it->second->second);
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.emplace_front(key, image);
        index_[key] = order_.begin();
        cost_ += costOf(*image);
        // Evicts from the back until the budget holds. The size test keeps the entry just added,
        // even when it alone is over the budget.
        while (cost_ > kPhotoCacheCost && order_.size() > 1) {
            cost_ -= costOf(*order_.back().second);
            // The index entry goes before the node, because the key is read from that node.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }
    void clear() {
        std::lock_guard lock(mutex_);
        order_.clear();
        index_.clear();
        cost_ = 0;
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return order_.size();
    }

private:
    // The cost is worked out again on removal rather than stored, so cost_ balances only while a
    // cached image keeps its pixel size. Widening before the multiplication keeps it out of int
    // range limits.
    static std::size_t costOf(const Image& image) {
        return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
    }
    std::mutex mutex_;
    std::list<std::pair<std::string, std::shared_ptr<Image>>> order_;
    std::unordered_map<std::string, std::list<std::pair<std::string, std::shared_ptr<Image>>>::iterator> index_;
    std::size_t cost_ = 0;
};

PhotoThumbnailCache& photoThumbnailCache() {
    static PhotoThumbnailCache cache;
    return cache;
}

// Stored width and height from a PNG's header chunk.
bool photoPNGSize(const std::vector<std::uint8_t>& d, int& w, int& h) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (d.size() < 24 || !std::equal(sig, sig + 8, d.begin())) return false;
    auto be = [&](std::size_t at) {
        return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
               std::uint32_t(d[at + 3]);
    };
    // The signature takes 8 bytes and the chunk's length and type 8 more, so the width starts at
    // byte 16 and the height at 20, both big-endian. Bytes 00 00 01 40 give 320.
    const std::uint32_t pw = be(16), ph = be(20);
    // The upper bound keeps both casts to int in range, and refusing zero means a true result
    // promises two positive sides.
    if (pw == 0 || ph == 0 || pw > (1u << 30) || ph > (1u << 30)) return false;
    w = static_cast<int>(pw), h = static_cast<int>(ph);
    return true;
}

}  // namespace

// Decoding lives in PhotoAlbumDecode.cpp.
std::shared_ptr<Image> photoDecodeJPEG(const std::vector<std::uint8_t>& data, int maxPixelSize);
std::shared_ptr<Image> photoApplyOrientation(const std::shared_ptr<Image>& image, int orientation);

// Returns nullptr for a wrong extension or a file whose size cannot be read. A file whose header
// makes no sense still gives an asset, with a zero pixelSize_ and the file's time as its date.
std::shared_ptr<PhotoAsset> PhotoAsset::assetWithPath(const std::string& path, const std::string& albumName) {
    if (!photoIsPictureName(path)) return nullptr;
    auto asset = std::make_shared<PhotoAsset>(path, albumName);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return nullptr;
    asset->byteSize_ = size;
    const auto stamp = fs::last_write_time(path, ec);
    // An unreadable time falls back to the epoch, so fileStamp_ becomes 0 and the asset is still
    // made.
    const auto sys = ec ? std::chrono::system_clock::time_point{}
                        : std::chrono::file_clock::to_sys(stamp);
    asset->fileStamp_ = std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
    asset->date_ = pf::Date{static_cast<double>(asset->fileStamp_) / 1000.0};
    const auto head = photoReadFile(path, kPNGHeaderBytes);
    int w = 0, h = 0;
    std::vector<std::uint8_t> app1;
    // The content decides the format here, not the extension, so a JPEG named ".png" is still read
    // as a JPEG.
    if (photoPNGSize(head, w, h)) {
        asset->pixelSize_ = {static_cast<Float>(w), static_cast<Float>(h)};
    } else if (jpegFileHeader(path, w, h, app1)) {
        // The EXIF segment as a JPEG of its own, as libexif reads it.
        std::vector<std::uint8_t> exif = {0xff, 0xd8};
        if (!app1.empty()) {
            // The segment's length field counts its own two bytes. For 300 bytes of content it
            // holds 302, written high byte first as 0x01 0x2e.
            const std::size_t length = app1.size() + 2;
            exif.insert(exif.end(), {0xff, 0xe1, static_cast<std::uint8_t>(length >> 8),
                                     static_cast<std::uint8_t>(length & 0xff)});
            exif.insert(exif.end(), app1.begin(), app1.end());
        }
        const PhotoExifFacts facts = photoExifFacts(exif.data(), exif.size());
        asset->orientation_ = facts.orientation;
        if (auto d = photoExifDate(facts)) {
            // Only the date shown changes. fileStamp_ keeps the file's time, because the cache key
            // has to follow the file and not the moment of capture.
            asset->date_ = *d;
            asset->hasCaptureDate_ = true;
        }
        // Orientations 5 to 8 include a quarter turn, so a stored 4000 by 3000 picture with
        // orientation 6 is reported as 3000 by 4000.
        if (asset->orientation_ >= 5) std::swap(w, h);
        asset->pixelSize_ = {static_cast<Float>(w), static_cast<Float>(h)};
    }
    return asset;
}

std::string PhotoAsset::url() const { return "file://" + path_; }

bool PhotoAsset::exists() const {
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}

// Stamp and size are part of the key, so an asset made after the file was rewritten misses the old
// picture, which stays until it is evicted or cleared. The kind keeps square and aspect thumbnails
// of one file apart.
std::string PhotoAsset::cacheKey(const char* kind) const {
    return std::string(kind) + "\n" + std::to_string(fileStamp_) + "\n" + std::to_string(byteSize_) + "\n" + path_;
}

std::shared_ptr<Image> PhotoAsset::cachedThumbnail() const { return photoThumbnailCache().get(cacheKey("square")); }

// No lock is held while decoding, so two threads may both decode the same picture; the later put
// then replaces the earlier one. A failed decode is not cached and is tried again on the next
// call.
std::shared_ptr<Image> PhotoAsset::thumbnail() const {
    const std::string key = cacheKey("square");
    if (auto hit = photoThumbnailCache().get(key)) return hit;
    // Decoded so that the shorter side covers the square, then cropped to its centre.
    const Float shortSide = std::min(pixelSize_.width, pixelSize_.height);
    const Float longSide = std::max(pixelSize_.width, pixelSize_.height);
    int decodeSide = kThumbnailPixels;
    // For 4000 by 3000 this gives 160 * 4000 / 3000, rounded up to 214, which leaves about 160 on
    // the shorter side. With no known size it stays at 160.
    if (shortSide > 0) decodeSide = static_cast<int>(std::ceil(kThumbnailPixels * longSide / shortSide));
    // The cap of 1280 bounds the work for very long pictures. At 10 to 1 the shorter side then
    // comes out near 128, and the square is kept at that size, as it is only ever scaled down.
    auto whole = thumbnailWithMaxPixelSize(std::min(decodeSide, kThumbnailPixels * 8));
    if (!whole) return nullptr;
    const int side = std::min(whole->pixelWidth(), whole->pixelHeight());
    auto square = whole->croppedToPixelRect({static_cast<Float>((whole->pixelWidth() - side) / 2),
                                             static_cast<Float>((whole->pixelHeight() - side) / 2),
                                             static_cast<Float>(side), static_cast<Float>(side)});
    if (square && side > kThumbnailPixels)
        square = square->scaledToSize({static_cast<Float>(kThumbnailPixels), static_cast<Float>(kThumbnailPixels)}, 1);
    photoThumbnailCache().put(key, square);
    return square;
}

void PhotoAsset::loadThumbnail(std::function<void(std::shared_ptr<Image>)> done) const {
    if (auto hit = cachedThumbnail()) {
        // A hit is also delivered through the main queue, so `done` never runs inside this call
        // and callers see one order of events in both cases.
        pf::dispatchAsyncMain([done = std::move(done), hit] { done(hit); });
        return;
    }
    // A copy: the asset's fields never change after it was read.
    auto self = std::make_shared<PhotoAsset>(*this);
    pf::dispatchAsyncGlobal([self, done = std::move(done)]() mutable {
        auto image = self->thumbnail();
        pf::dispatchAsyncMain([done = std::move(done), image] { done(image); });
    });
}

std::shared_ptr<Image> PhotoAsset::aspectRatioThumbnail() const {
    const std::string key = cacheKey("aspect");
    if (auto hit = photoThumbnailCache().get(key)) return hit;
    auto image = thumbnailWithMaxPixelSize(kAspectThumbnailPixels);
    photoThumbnailCache().put(key, image);
    return image;
}

std::shared_ptr<Image> PhotoAsset::thumbnailWithMaxPixelSize(int maxPixelSize) const {
    // Zero must stop here, because decodeFile would take it as a request for the whole size.
    if (maxPixelSize <= 0) return nullptr;
    return PhotoLibrary::decodeFile(path_, maxPixelSize, orientation_);
}

std::shared_ptr<Image> PhotoAsset::fullScreenImage() const {
    const Screen& screen = Screen::mainScreen();
    // Bounds times scale gives pixels. The floor of 1 on the next line keeps a zero-sized screen
    // from turning into 0, which means undiminished size.
    const Float longest = std::max(screen.bounds().size.width, screen.bounds().size.height) * screen.scale();
    return PhotoLibrary::decodeFile(path_, static_cast<int>(std::max<Float>(longest, 1)), orientation_);
}

// Gives the file as stored, so the orientation is not applied to these bytes. The size is read
// afresh and not taken from byteSize_.
std::vector<std::uint8_t> PhotoAsset::data() const {
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    if (ec || size > kMaxFileBytes) return {};
    return photoReadFile(path_, static_cast<std::size_t>(size));
}

std::shared_ptr<Image> PhotoLibrary::decodeFile(const std::string& path, int maxPixelSize, int orientation) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0 || size > PhotoAsset::kMaxFileBytes) return nullptr;
    return decodeData(photoReadFile(path, static_cast<std::size_t>(size)), maxPixelSize, orientation);
}

std::shared_ptr<Image> PhotoLibrary::decodeData(const std::vector<std::uint8_t>& data, int maxPixelSize,
                                                int orientation) {
    if (data.empty()) return nullptr;
    int w = 0, h = 0;
    std::shared_ptr<Image> image;
    if (photoPNGSize(data, w, h)) {
        // Checked from the header before any pixel is decoded. Each side can reach 2^30, so the
        // product needs 64 bits.
        if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > ImageSource::kMaxPixels) return nullptr;
        image = Image::imageWithData(data);
        if (image && maxPixelSize > 0 && std::max(w, h) > maxPixelSize) {
            const double f = static_cast<double>(maxPixelSize) / std::max(w, h);
            // Rounding could take a thin side to zero: 1000 by 4 at a limit of 50 has a height of
            // 0.2, which is raised to 1.
            image = image->scaledToSize({std::max<Float>(1, std::round(w * f)), std::max<Float>(1, std::round(h * f))}, 1);
        }
        // A PNG is given as stored, whatever orientation the caller passed.
        orientation = 1;
    } else {
        image = photoDecodeJPEG(data, maxPixelSize);
    }
    return photoApplyOrientation(image, orientation);
}

void PhotoLibrary::clearThumbnailCache() { photoThumbnailCache().clear(); }
std::size_t PhotoLibrary::thumbnailCacheCount() { return photoThumbnailCache().count(); }

// Without an album folder the list is empty. With one, the saved-photos group comes first even
// when it holds no photos. Folders are searched one level deep only.
std::vector<PhotoAssetGroup> PhotoLibrary::loadGroups() {
    std::vector<PhotoAssetGroup> groups;
    const fs::path root = PhotoAlbum::folder();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return groups;
    auto listFolder = [](const fs::path& folder, const std::string& name) {
        PhotoAssetGroup group;
        group.name = name;
        group.folder = folder.string();
        std::error_code e;
        // The error_code forms do not throw. A folder that fails to open or fails midway ends the
        // loop, and the photos found so far are kept.
        for (fs::directory_iterator it(folder, e), end; !e && it != end; it.increment(e)) {
            std::error_code fe;
            // Links are not followed: the album stays inside its folder.
            if (!it->is_regular_file(fe) || it->is_symlink(fe)) continue;
            if (auto asset = PhotoAsset::assetWithPath(it->path().string(), name)) group.assets.push_back(asset);
        }
        std::stable_sort(group.assets.begin(), group.assets.end(), [](const PhotoAssetPtr& a, const PhotoAssetPtr& b) {
            // Directory order is unspecified, so equal dates are settled by path to give the same
            // list each time.
            if (a->date() != b->date()) return a->date() < b->date();
            return a->path() < b->path();
        });
        return group;
    };
    groups.push_back(listFolder(root, kSavedPhotosName));
    groups.back().savedPhotos = true;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        // Linked folders and those whose name starts with a dot are not albums.
        if (it->is_directory(fe) && !it->is_symlink(fe) && it->path().filename().string().front() != '.')
            folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) groups.push_back(listFolder(folder, folder.filename().string()));
    return groups;
}

// Both callbacks run on a background queue. After a refusal only `failure` is called, so `group`
// then gets no closing nullptr.
void PhotoLibrary::enumerateGroups(std::function<void(const PhotoAssetGroup*)> group,
                                   std::function<void(const std::string& error)> failure) {
    auto run = [group, failure](bool granted) {
        pf::dispatchAsyncGlobal([group, failure, granted] {
            if (!granted) {
                if (failure) failure("Global denied access");
                return;
            }
            // The groups live only until this block ends, so a callback that wants to keep one
            // must copy it, not its pointer. The assets inside are shared and may be held.
            const auto groups = loadGroups();
            for (const auto& g : groups)
                if (group) group(&g);
            if (group) group(nullptr);
        });
    };
    // Only an undecided permission leads to a request, which calls `run` with the answer. Any
    // other status is settled at once.
    const auto status = pf::Permissions::status(pf::PermissionKind::PhotoAlbum);
    if (status == pf::PermissionStatus::NotDetermined)
        pf::Permissions::request(pf::PermissionKind::PhotoAlbum, run);
    else
        run(status == pf::PermissionStatus::Authorized);
}

}  // namespace ui
