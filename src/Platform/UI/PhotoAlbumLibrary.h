#pragma once
// The device's photo library stand-in: albums are folders of pictures under the album
// folder (PhotoAlbum::folder(), where the album save writes). Pictures right in it are the
// saved-photos album ("Camera Roll"); each folder right under it is an album of that name.
// A photo's date is its EXIF capture date, else the file's time; its EXIF orientation is
// applied to every picture it gives. Thumbnails are decoded at a reduced scale and kept in
// a process-wide cache; full pictures are decoded when asked, within the picture caps.
// Whether the app may read the library is the PhotoAlbum permission of pf::Permissions.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Geometry.h"

namespace ui {

class Image;

// One picture file of an album. Safe on any thread.
class PhotoAsset {
public:
    // Files past this size are not read (a placeholder shows instead).
    static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
    // Pictures whose stored size is past this many pixels are not decoded at all.
    static constexpr std::uint64_t kMaxSourcePixels = 1ull << 27;
    // The square thumbnail's side and the aspect-ratio thumbnail's longest side, in pixels.
    static constexpr int kThumbnailPixels = 160;
    static constexpr int kAspectThumbnailPixels = 320;

    // Reads the file's header (EXIF date and orientation, pixel size). nullptr for a file
    // that is not a picture by its name.
    static std::shared_ptr<PhotoAsset> assetWithPath(const std::string& path, const std::string& albumName);

    const std::string& path() const { return path_; }
    const std::string& albumName() const { return albumName_; }
    // "file://" and the path: what the album gives as the photo's address.
    std::string url() const;
    pf::Date date() const { return date_; }
    bool hasCaptureDate() const { return hasCaptureDate_; }
    std::uint64_t byteSize() const { return byteSize_; }
    // As shown, orientation applied; zero when the header did not read.
    Size pixelSize() const { return pixelSize_; }
    int orientation() const { return orientation_; }
    // Whether the file is still there (a photo may be deleted while it is listed).
    bool exists() const;

    // The square thumbnail (centre crop), cached; nullptr when the picture does not decode.
    std::shared_ptr<Image> thumbnail() const;
    // The cached square thumbnail, or nullptr without decoding.
    std::shared_ptr<Image> cachedThumbnail() const;
    // Decodes the square thumbnail on a background queue and hands it (or nullptr) to
    // `done` on the main queue.
    void loadThumbnail(std::function<void(std::shared_ptr<Image>)> done) const;
    // The whole picture at most kAspectThumbnailPixels on its longest side, cached.
    std::shared_ptr<Image> aspectRatioThumbnail() const;
    // The whole picture at most `maxPixelSize` on its longest side; not cached.
    std::shared_ptr<Image> thumbnailWithMaxPixelSize(int maxPixelSize) const;
    // The picture fitted to the main screen's pixels.
    std::shared_ptr<Image> fullScreenImage() const;
    // The file's bytes (empty past kMaxFileBytes or when unreadable).
    std::vector<std::uint8_t> data() const;

    PhotoAsset(std::string path, std::string albumName) : path_(std::move(path)), albumName_(std::move(albumName)) {}

private:
    std::string path_;
    std::string albumName_;
    pf::Date date_;
    bool hasCaptureDate_ = false;
    std::uint64_t byteSize_ = 0;
    Size pixelSize_;
    int orientation_ = 1;
    long long fileStamp_ = 0;

    std::string cacheKey(const char* kind) const;
    friend class PhotoLibrary;
};

using PhotoAssetPtr = std::shared_ptr<PhotoAsset>;

// One album: its title and its photos, oldest first.
struct PhotoAssetGroup {
    std::string name;
    std::string folder;
    std::vector<PhotoAssetPtr> assets;
    // The saved-photos album itself; a folder may carry the same name.
    bool savedPhotos = false;
};

class PhotoLibrary {
public:
    PhotoLibrary() = delete;

    static constexpr const char* kSavedPhotosName = "Camera Roll";

    // The albums, saved photos first, then the folders by name; reads every file header.
    // Runs on the calling thread (not the main one for a large album).
    static std::vector<PhotoAssetGroup> loadGroups();
    // Enumerates off the main thread: asks for the permission when not yet asked; `group`
    // hears each album (with its photos) and then nullptr, on a background queue;
    // `failure` hears a refused permission ("Global denied access") there instead.
    static void enumerateGroups(std::function<void(const PhotoAssetGroup*)> group,
                                std::function<void(const std::string& error)> failure);

    // A picture file decoded so that its longest side is at most maxPixelSize (0: the whole
    // size), at a reduced scale for JPEG, orientation applied; nullptr when it does not
    // decode or lies past the caps.
    static std::shared_ptr<Image> decodeFile(const std::string& path, int maxPixelSize, int orientation);
    static std::shared_ptr<Image> decodeData(const std::vector<std::uint8_t>& data, int maxPixelSize, int orientation);

    // The thumbnail cache (tests, memory warnings).
    static void clearThumbnailCache();
    static std::size_t thumbnailCacheCount();
};

// EXIF facts of picture data (libexif): capture date text "yyyy:MM:dd HH:mm:ss", its
// offset from UTC ("+08:00") when stored, and the orientation (1 when absent).
struct PhotoExifFacts {
    std::optional<std::string> dateTimeOriginal;
    std::optional<std::string> offsetTimeOriginal;
    int orientation = 1;
};
PhotoExifFacts photoExifFacts(const std::uint8_t* data, std::size_t size);
// The capture instant of the EXIF date: with its offset when stored, else in the device's
// time zone.
std::optional<pf::Date> photoExifDate(const PhotoExifFacts& facts);
// JPEG data of the image with an EXIF block holding the date ("yyyy:MM:dd HH:mm:ss"), the
// offset when given and the orientation.
std::vector<std::uint8_t> photoJPEGWithExif(const Image& image, const std::string& dateTimeOriginal,
                                            const std::string& offsetTimeOriginal = "", int orientation = 1,
                                            double quality = 0.8);
// A sample album for the sandbox and `make run`: `count` small photos over `days` days
// ending at `lastDay`, written into `folder` as JPEG with capture dates. False on a write error.
bool writeSamplePhotoAlbum(const std::string& folder, int count, int days, pf::Date lastDay);

}  // namespace ui
