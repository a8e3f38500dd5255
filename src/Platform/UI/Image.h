#pragma once
// Immutable bitmap images: decoded PNG/JPEG or drawn, with a scale (pixels per point),
// cap insets for nine-part stretching and a rendering mode for tinting.

#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/PixelAllocator.h"

namespace ui {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };
enum class ImageResizingMode { Tile, Stretch };
// The orientation a picture's data names, numbered as EXIF numbers it.
enum class ImageOrientation { Up = 1, UpMirrored, Down, DownMirrored, LeftMirrored, Right, RightMirrored, Left };

// Pixels as Cairo keeps them: 32-bit native-endian ARGB, alpha premultiplied, rows of 4 × width.
struct Bitmap {
    int width = 0;
    int height = 0;
    PixelVector pixels;
};

class Image {
public:
    // From pixels; nullptr for an empty bitmap or a scale <= 0.
    static std::shared_ptr<Image> imageWithBitmap(Bitmap bitmap, Float scale = 1);
    // PNG, JPEG or GIF data (told by its first bytes; a GIF gives its first frame); nullptr
    // when it does not decode or is larger than ImageSource::kMaxPixels. A JPEG's image has
    // the orientation its EXIF names and is drawn upright: its pixels are kept turned upright.
    static std::shared_ptr<Image> imageWithData(const std::vector<std::uint8_t>& data, Float scale = 1);
    static std::shared_ptr<Image> imageWithData(const std::string& data, Float scale = 1);
    // A file; "name@2x.png" gives scale 2 (as "@3x" 3). nullptr when missing or undecodable.
    static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);
    // Looks for the name under the resources root and in every "*.bundle" folder right under
    // it: "<name>@<screen scale>x.png", then the other scales, then "<name>.png" / ".jpg".
    // The name may hold folders ("X.bundle/default.theme/icon"). nullptr when none exists,
    // and for a name that is no safe resource name.
    static std::shared_ptr<Image> imageNamed(const std::string& name);
    // A relative path of plain segments: not empty, not absolute, no empty, "." or ".."
    // segment, no backslash or NUL. Names from data can then never leave the resources.
    static bool isSafeResourceName(const std::string& name);
    // Overrides where imageNamed looks (empty: back to pf::Resources::roots(), i.e. the
    // "resources.dir" setting, the generated pictures, the source resources). Empties the
    // named-image cache.
    static void setResourcesRoot(const std::string& path);
    // The folders imageNamed looks in: the override, else pf::Resources::roots().
    static std::vector<std::string> resourcesRoots();
    // Another lookup of resource pictures shares the named-image cache: `key` (with the
    // resource folders added) names what `load` would find; a found image is kept until
    // setResourcesRoot, a miss is asked again next time.
    static std::shared_ptr<Image> cachedResourceImage(const std::string& key,
                                                      const std::function<std::shared_ptr<Image>()>& load);

    // Frames that play in turn over `duration` seconds; the image itself reads as its first
    // frame. nullptr for no frames.
    static std::shared_ptr<Image> animatedImageWithImages(std::vector<std::shared_ptr<Image>> images,
                                                          double duration);

    Image(std::shared_ptr<const Bitmap> bitmap, Float scale);

    // The frames of an animated image (empty for a still one) and their total duration.
    const std::vector<std::shared_ptr<Image>>& images() const { return images_; }
    double duration() const { return duration_; }

    Size size() const;  // points, upright
    // The orientation the image's data named; its pixels are already upright.
    ImageOrientation imageOrientation() const { return orientation_; }
    Float scale() const { return scale_; }
    int pixelWidth() const { return bitmap_->width; }
    int pixelHeight() const { return bitmap_->height; }
    const Bitmap& bitmap() const { return *bitmap_; }
    const std::shared_ptr<const Bitmap>& sharedBitmap() const { return bitmap_; }

    // Un-premultiplied colour of one pixel (x right, y down from the top-left); clear outside.
    Color colorAtPixel(int x, int y) const;
    // 8-bit RGBA of one pixel (un-premultiplied); zeros outside.
    std::array<std::uint8_t, 4> rgbaAtPixel(int x, int y) const;
    // Whether any pixel is not opaque; found once (the pixels never change).
    bool hasAlpha() const;
    // True once hasAlpha() has found every pixel opaque (it scans nothing itself).
    bool isKnownOpaque() const { return alpha_.value.load(std::memory_order_relaxed) == 0; }

    // Encoded forms; empty on failure. JPEG quality is 0..1 (alpha is dropped over black).
    std::vector<std::uint8_t> pngData() const;
    std::vector<std::uint8_t> jpegData(Float quality) const;
    bool writePNGToFile(const std::string& path) const;

    // Derived images (the bitmap is shared where nothing changes).
    std::shared_ptr<Image> resizableImageWithCapInsets(const EdgeInsets& insets,
                                                       ImageResizingMode mode = ImageResizingMode::Tile) const;
    // The old form: left cap width and top cap height, right and bottom caps one pixel less.
    std::shared_ptr<Image> stretchableImageWithLeftCapWidthTopCapHeight(long leftCapWidth, long topCapHeight) const;
    EdgeInsets capInsets() const { return capInsets_; }
    ImageResizingMode resizingMode() const { return resizingMode_; }
    bool isResizable() const { return capInsets_ != EdgeInsets{}; }
    std::shared_ptr<Image> imageWithRenderingMode(ImageRenderingMode mode) const;
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    std::shared_ptr<Image> withScale(Float scale) const;
    // The part inside `rect` (pixels); nullptr when the rect does not lie in the image.
    std::shared_ptr<Image> croppedToPixelRect(const Rect& rect) const;
    // Redrawn at `size` points and `scale` (0: this image's scale), stretched.
    std::shared_ptr<Image> scaledToSize(Size size, Float scale = 0) const;

    // Draws into the current graphics context.
    void drawInRect(const Rect& rect) const;
    void drawAtPoint(Point point) const;

    // Values callers attach to an image (a source path, a cache key...).
    void setAssociatedValue(const std::string& key, std::any value) { associated_[key] = std::move(value); }
    const std::any* associatedValue(const std::string& key) const;

private:
    std::shared_ptr<const Bitmap> bitmap_;
    Float scale_ = 1;
    EdgeInsets capInsets_;
    ImageResizingMode resizingMode_ = ImageResizingMode::Stretch;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    std::map<std::string, std::any> associated_;
    std::vector<std::shared_ptr<Image>> images_;
    double duration_ = 0;
    ImageOrientation orientation_ = ImageOrientation::Up;
    // hasAlpha's answer: -1 until asked, then 0 or 1; copies of the image share the pixels.
    struct AlphaMemo {
        mutable std::atomic<signed char> value{-1};
        AlphaMemo() = default;
        AlphaMemo(const AlphaMemo& o) : value(o.value.load(std::memory_order_relaxed)) {}
        AlphaMemo& operator=(const AlphaMemo& o) {
            value.store(o.value.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return *this;
        }
    };
    AlphaMemo alpha_;
};

inline std::vector<std::uint8_t> imagePNGRepresentation(const std::shared_ptr<Image>& image) {
    return image ? image->pngData() : std::vector<std::uint8_t>{};
}
inline std::vector<std::uint8_t> imageJPEGRepresentation(const std::shared_ptr<Image>& image, Float quality) {
    return image ? image->jpegData(quality) : std::vector<std::uint8_t>{};
}

}  // namespace ui
