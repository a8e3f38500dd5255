/*
 * Turns image data into premultiplied 32-bit pixels and back, and finds named pictures on disk
 * through a cache shared by threads. Decoding picks PNG, JPEG or GIF by the first bytes and ends
 * in a const Bitmap that derived images share instead of copying. imageNamed builds a key from the
 * name and the resource folders, then takes a cached picture, waits for a thread already reading
 * it, or reads it itself. One mutex guards the cache, the table of reads in progress and the root
 * override; it is not recursive, so files are read and resourcesRoots is called without it held.
 */
#include "Platform/UI/Image.h"

#include "Platform/Foundation/Resources.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

#include "Platform/Foundation/Config.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageSource.h"
#include "Platform/UI/JpegDecode.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Screen.h"

namespace ui {

namespace {

// --- PNG through libpng, and Cairo for writing ---

struct ReadCursor {
    // Borrowed from the caller, so the bytes must outlive every libpng read made through this
    // cursor.
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    // Set once the header is read: while the rows are read, what libpng reads after the
    // last row is counted.
    png_uint_32 height = 0;
    // Row numbers restart with each pass of an interlaced picture, so its end is told by the pass
    // number instead.
    bool interlaced = false;
    // Set just around png_read_image, so header reads and the chunks taken by png_read_end do not
    // count towards the limit.
    bool readingRows = false;
    std::size_t afterRows = 0;
};

// Compressed image data libpng may read after the last row (the stream's end, a checksum,
// the next chunk's header).
constexpr std::size_t kPngMaxAfterRows = 64 * 1024;

// Cairo hands over the encoded PNG in pieces, and each is appended to the vector that pngData
// passes as the closure.
cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Both sides come from 32-bit header fields, so their product fits in 64 bits and cannot wrap
// round to a small number that would pass.
bool withinPixelCap(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width * height <= ImageSource::kMaxPixels;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Jumps to the setjmp made last on this png. pngReadHeader and pngReadRows each set their own,
// because a jump into a function that has already returned is undefined; a libpng call that can
// fail therefore belongs inside one of them.
[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

// libpng's source of bytes: it must fill `length` bytes in full or not return, so a short buffer
// ends in png_error and, through pngFail, in a false result from the running stage.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* c = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // Every row is in, and libpng goes on inflating the image data that follows them only to
    // check it: a small file can hold gigabytes of it. A few bytes end a real stream.
    if (c->readingRows && (c->interlaced ? png_get_current_pass_number(png) >= 7
                                         : png_get_current_row_number(png) >= c->height)) {
        c->afterRows += length;
        if (c->afterRows > kPngMaxAfterRows) png_error(png, "too much image data");
    }
    // pos never passes size, so the subtraction cannot wrap, while pos + length might for a huge
    // length.
    if (c->size - c->pos < length) png_error(png, "truncated");
    std::memcpy(out, c->data + c->pos, length);
    c->pos += length;
}

// Cairo's alpha product, so a picture decoded here matches one it decodes.
inline std::uint32_t multiplyAlpha(std::uint32_t alpha, std::uint32_t color) {
    // Divides by 255 with rounding, without a division. Alpha 128 and colour 100: 12800 + 128 =
    // 12928, plus 12928 >> 8 = 50 gives 12978, and >> 8 gives 50. Alpha 255 leaves a colour as it
    // was.
    const std::uint32_t t = alpha * color + 0x80;
    return (t + (t >> 8)) >> 8;
}

// The header read and Cairo's expansions set up (palette, grey and low depths to 8-bit RGB,
// transparency to alpha, 16 bits stripped) into one 32-bit pixel of the machine's order.
// Nothing with a destructor lives here: libpng's errors jump back to this frame.
bool pngReadHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, bool& alpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    // The pixel cap was checked, and the buffer will be sized, from the raw header bytes; libpng
    // must agree with them or its rows would not fit.
    if (w != width || h != height) png_error(png, "size");
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    // A tRNS chunk marks transparency without an alpha channel; once expanded, the picture counts
    // as one with alpha further down.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    // B, G, R, A in memory on a little-endian machine.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        // Pictures without alpha get a constant 0xff as fourth byte, so each of their pixels is
        // opaque and still four bytes wide.
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    }
    // Has to come after all the transformations above: it makes the info describe the rows as they
    // will be delivered, which the second png_get_IHDR and the row size check rely on.
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    if (depth != 8 || (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA) ||
        png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "format");
    // The filler byte leaves the colour type at RGB, so this is true only for real alpha, from the
    // file's own channel or from tRNS, and opaque pictures skip premultiplying.
    alpha = colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    return true;
}

// Second stage, with a jump target of its own. The row pointers must cover the full height, each
// with room for width * 4 bytes; the caller owns them, so an error jump skips no destructor here.
bool pngReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    auto* c = static_cast<ReadCursor*>(png_get_io_ptr(png));
    c->readingRows = true;
    png_read_image(png, rows);
    c->readingRows = false;
    // Reads the chunks after the image data up to the end, so a file broken there fails too, even
    // though its rows are complete.
    png_read_end(png, info);
    return true;
}

// The rows are decoded by libpng straight into the bitmap's pixels, premultiplied as
// Cairo's are: no picture of Cairo's own to fault in and copy. The pixels are made only
// once libpng has checked the header (its CRC and its own size limits), so a hostile
// header alone costs nothing.
bool decodePNG(const std::uint8_t* data, std::size_t size, Bitmap& b) {
    // The first 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type at offset 12, then
    // width at 16 and height at 20, both big-endian. The cap is applied to these before libpng is
    // set up.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
        !withinPixelCap(bigEndian32(data + 16), bigEndian32(data + 20)))
        return false;
    const auto width = static_cast<int>(bigEndian32(data + 16));
    const auto height = static_cast<int>(bigEndian32(data + 20));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Frees the libpng structures on every return below. It is declared after both exist, as the
    // failure path above frees png by itself.
    struct Destroy {
        png_structp& png;
        png_infop& info;
        ~Destroy() { png_destroy_read_struct(&png, &info, nullptr); }
    } destroy{png, info};
    ReadCursor cursor{data, size};
    png_set_read_fn(png, &cursor, pngRead);
    bool alpha = false;
    if (!pngReadHeader(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), alpha))
        return false;
    PixelVector pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // Each entry points into `pixels`, which must not be resized or moved until the rows are read.
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * width);
    // Known only now that the header is accepted; pngRead compares with these once pngReadRows
    // switches readingRows on.
    cursor.height = static_cast<png_uint_32>(height);
    cursor.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // `b` is assigned only at the end, so a failed decode leaves the caller's bitmap untouched.
    if (!pngReadRows(png, info, rows.data())) return false;
    if (alpha) {
        for (std::uint32_t& p : pixels) {
            const std::uint32_t a = p >> 24;
            if (a == 0xff) continue;
            // A fully transparent pixel may still carry colour in the file; premultiplied it has
            // to be zero.
            if (a == 0) {
                p = 0;
                continue;
            }
            // For example 0x80FF6400 becomes 0x80803200: alpha 128 turns red 255 into 128 and
            // green 100 into 50.
            p = (a << 24) | (multiplyAlpha(a, (p >> 16) & 0xff) << 16) | (multiplyAlpha(a, (p >> 8) & 0xff) << 8) |
                multiplyAlpha(a, p & 0xff);
        }
    }
    b.width = width;
    b.height = height;
    b.pixels = std::move(pixels);
    return true;
}

// --- JPEG through libjpeg ---

struct JpegError {
    // Must stay the first member: libjpeg only knows the jpeg_error_mgr, and jpegFail casts its
    // address back to the whole JpegError to reach `jump`.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, so control leaves by the jump to encodeJPEG's setjmp.
void jpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// Pixels kept upright: the EXIF orientation is applied here and named by the image.
bool decodeJPEG(const std::uint8_t* data, std::size_t size, Bitmap& b, int& orientation) {
    if (!decodeJPEGBitmap(data, size, 0, ImageSource::kMaxPixels, b)) return false;
    orientation = photoExifFacts(data, size).orientation;
    // 1 is already upright, so only higher values cost a second bitmap. `orientation` keeps the
    // value found even though the pixels are now turned.
    if (orientation > 1) b = bitmapWithOrientationApplied(b, orientation);
    return true;
}

// Compresses into a buffer that libjpeg allocates, then copies it to `out`, which is written only
// on success. `quality` is on libjpeg's scale to 100, and jpegData has already ruled out an empty
// bitmap.
bool encodeJPEG(const Bitmap& b, int quality, std::vector<std::uint8_t>& out) {
    jpeg_compress_struct info;
    JpegError err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // One RGB line, reused for each scanline. It is built before setjmp, so an error jump does not
    // pass over its construction or destructor.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(b.width) * 3);
    // The error handlers have to be in place before jpeg_create_compress, which may already report
    // through them.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(b.width);
    info.image_height = static_cast<JDIMENSION>(b.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* in = b.pixels.data() + static_cast<std::size_t>(info.next_scanline) * b.width;
        for (int x = 0; x < b.width; ++x) {
            // Premultiplied colour is the colour composited over black.
            row[x * 3] = (in[x] >> 16) & 0xff;
            row[x * 3 + 1] = (in[x] >> 8) & 0xff;
            row[x * 3 + 2] = in[x] & 0xff;
        }
        unsigned char* rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory from jpeg_mem_dest belongs to the caller: jpeg_destroy_compress does not release
    // it, so it is copied out and then freed here.
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

Float scaleFromFileName(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.size() > 3 && stem[stem.size() - 1] == 'x' && stem[stem.size() - 3] == '@') {
        char d = stem[stem.size() - 2];
        if (d >= '1' && d <= '9') return d - '0';
    }
    return 1;
}

// Guards namedCache, namedReading and rootSetting. Code that holds it must not call
// resourcesRoots, which locks it again.
std::mutex& namedMutex() {
    static std::mutex m;
    return m;
}
// A named picture, kept; or one of a screen's size once it has been handed out, which
// lives as long as its users do (a launch picture would otherwise stay for good).
struct NamedEntry {
    // Holds the picture strongly; empty once a large one has been handed out, when only `used`
    // still refers to it.
    std::shared_ptr<Image> kept;
    std::weak_ptr<Image> used;
    // Handed out before: read again, it is read for a use and is not kept.
    bool handedOut = false;
};
std::map<std::string, NamedEntry>& namedCache() {
    static std::map<std::string, NamedEntry> cache;
    return cache;
}
// Measures pixel memory, four bytes per pixel, against the size from which a picture is not held
// for good.
bool keptOnlyWhileUsed(const Image& image) {
    return image.bitmap().pixels.size() * sizeof(std::uint32_t) >= pixel_memory::kOwnMappingBytes;
}
// The cached picture for `key` handed out (under namedMutex); nullptr when none is left.
std::shared_ptr<Image> handOutNamed(const std::string& key) {
    auto it = namedCache().find(key);
    if (it == namedCache().end()) return nullptr;
    NamedEntry& entry = it->second;
    // Copies the pointer before `kept` is reset below; the copy keeps the picture alive until the
    // caller has it.
    if (auto image = entry.kept) {
        if (keptOnlyWhileUsed(*image)) {
            entry.used = image;
            entry.kept.reset();
            entry.handedOut = true;
        }
        return image;
    }
    // Null once the last user has let go, which sends imageNamed back to the file.
    return entry.used.lock();
}
// A picture read by imageNamed, into the cache (under namedMutex).
void keepNamed(const std::string& key, const std::shared_ptr<Image>& image) {
    // For a large picture: the first read stores it in `kept`, the next request moves it to
    // `used`, and when its users are gone a further read lands here with handedOut set and stores
    // only the weak reference. Other pictures simply replace the entry and stay.
    NamedEntry& entry = namedCache()[key];
    if (entry.handedOut && keptOnlyWhileUsed(*image))
        entry.used = image;
    else
        entry = NamedEntry{image, {}};
}
// Named pictures a thread is reading now, by the key of namedCache.
std::map<std::string, std::shared_future<std::shared_ptr<Image>>>& namedReading() {
    static std::map<std::string, std::shared_future<std::shared_ptr<Image>>> reading;
    return reading;
}
// Empty means that no override is set.
std::string& rootSetting() {
    static std::string root;
    return root;
}

// The error code form does not throw: a path that is missing or cannot be examined counts as no
// file.
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::shared_ptr<Image> Image::imageWithBitmap(Bitmap bitmap, Float scale) {
    // Written as !(scale > 0) so that NaN is refused as well. The pixel count has to match
    // exactly, because later code indexes rows by width without checking again.
    if (bitmap.width <= 0 || bitmap.height <= 0 || !(scale > 0) ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
        return nullptr;
    return std::make_shared<Image>(std::make_shared<const Bitmap>(std::move(bitmap)), scale);
}

std::shared_ptr<Image> Image::imageWithData(const std::vector<std::uint8_t>& data, Float scale) {
    if (!(scale > 0)) return nullptr;
    Bitmap b;
    static const std::uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Lengths are tested before the bytes, so short or empty data falls through to nullptr.
    if (data.size() >= 8 && std::memcmp(data.data(), pngSig, 8) == 0) {
        if (!decodePNG(data.data(), data.size(), b)) return nullptr;
    } else if (data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        int orientation = 1;
        if (!decodeJPEG(data.data(), data.size(), b, orientation)) return nullptr;
        auto image = imageWithBitmap(std::move(b), scale);
        // Set on the finished image as information only; decodeJPEG has already turned the pixels.
        if (image) image->orientation_ = static_cast<ImageOrientation>(orientation);
        return image;
    } else if (isGIFData(data)) {
        auto source = ImageSource::createWithData(data, 1);
        return source ? source->imageAtIndex(0, scale) : nullptr;
    } else {
        return nullptr;
    }
    return imageWithBitmap(std::move(b), scale);
}

std::shared_ptr<Image> Image::animatedImageWithImages(std::vector<std::shared_ptr<Image>> images, double duration) {
    // Null frames are dropped first, so front() is a real image and images() never holds a null.
    std::erase(images, nullptr);
    if (images.empty()) return nullptr;
    auto image = std::make_shared<Image>(images.front()->sharedBitmap(), images.front()->scale());
    image->images_ = std::move(images);
    // A negative or NaN duration becomes 0.
    image->duration_ = duration > 0 ? duration : 0;
    return image;
}

std::shared_ptr<Image> Image::imageWithData(const std::string& data, Float scale) {
    return imageWithData(std::vector<std::uint8_t>(data.begin(), data.end()), scale);
}

std::shared_ptr<Image> Image::imageWithContentsOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return imageWithData(data, scaleFromFileName(path));
}

void Image::setResourcesRoot(const std::string& path) {
    std::lock_guard lock(namedMutex());
    rootSetting() = path;
    // Drops just the cache's own references; images that callers hold stay valid.
    namedCache().clear();
}

std::vector<std::string> Image::resourcesRoots() {
    {
        // The lock lives only in this block, so pf::Resources::roots() runs without it.
        std::lock_guard lock(namedMutex());
        if (!rootSetting().empty()) return {rootSetting()};
    }
    return pf::Resources::roots();
}

std::shared_ptr<Image> Image::cachedResourceImage(const std::string& key,
                                                  const std::function<std::shared_ptr<Image>()>& load) {
    // A leading NUL keeps these keys apart from the names imageNamed keeps.
    std::string full = std::string(1, '\0') + key;
    // With the folders in the key, a picture found under one set of roots is not returned for
    // another.
    for (const auto& r : resourcesRoots()) full += "\n" + r;
    {
        std::lock_guard lock(namedMutex());
        // Entries under these keys are stored only below, always with `kept` set, and handOutNamed
        // never sees them, so they stay strongly held whatever their size.
        if (auto it = namedCache().find(full); it != namedCache().end()) return it->second.kept;
    }
    // Runs unlocked, so `load` may itself call imageNamed. Two threads that miss together both
    // load, and the later one replaces the entry.
    auto image = load ? load() : nullptr;
    if (image) {
        std::lock_guard lock(namedMutex());
        namedCache()[full] = NamedEntry{image, {}};
    }
    return image;
}

// Checks segment by segment: "X.bundle/icon" passes, while "a//b", "a/../b" and "a/" fail, the
// last because an empty segment follows its slash.
bool Image::isSafeResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

namespace {

// Finds and reads a named picture: the screen's scale first, then the others.
std::shared_ptr<Image> readNamedImage(const std::string& name, const std::vector<std::string>& roots) {
    namespace fs = std::filesystem;
    std::string base = name;
    std::vector<std::string> exts = {".png", ".jpg", ".jpeg"};
    std::string ext = fs::path(name).extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        // A known extension moves to the front instead of being the only one tried: "icon.jpg"
        // looks for .jpg, then .png, then .jpeg. Any other ending stays part of the base, so
        // "icon.v2" looks for "icon.v2.png".
        base = name.substr(0, name.size() - ext.size());
        exts.erase(std::find(exts.begin(), exts.end(), ext));
        exts.insert(exts.begin(), ext);
    }
    // Rounded and held to 1..3, the scales that file names are tried with. On a screen of scale 2
    // the order becomes 2, 3, 1.
    int screenScale = std::clamp(static_cast<int>(std::lround(Screen::mainScreen().scale())), 1, 3);
    std::vector<int> scales = {screenScale};
    for (int s : {3, 2, 1})
        if (s != screenScale) scales.push_back(s);

    std::vector<fs::path> dirs;
    for (const auto& root : roots) {
        dirs.push_back(fs::path(root));
        std::error_code ec;
        std::vector<fs::path> bundles;
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() == ".bundle" && it->is_directory(ec)) bundles.push_back(it->path());
        }
        // Directory iteration has no fixed order; sorting makes the same bundle win each time when
        // several hold the name.
        std::sort(bundles.begin(), bundles.end());
        dirs.insert(dirs.end(), bundles.begin(), bundles.end());
    }

    std::shared_ptr<Image> found;
    for (const auto& dir : dirs) {
        for (int s : scales) {
            for (const auto& e : exts) {
                fs::path p = dir / (s == 1 ? base + e : base + "@" + std::to_string(s) + "x" + e);
                if (!isFile(p)) continue;
                std::ifstream in(p, std::ios::binary);
                std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                // A file that does not decode gives null here, and the search goes on with the
                // next candidate.
                found = Image::imageWithData(data, s);
                if (found) break;
            }
            if (found) break;
        }
        if (found) break;
    }
    return found;
}

}  // namespace

std::shared_ptr<Image> Image::imageNamed(const std::string& name) {
    // The name goes into paths and the cache key, so it is checked first. As it holds no NUL, it
    // cannot collide with a key of cachedResourceImage.
    if (!isSafeResourceName(name)) return nullptr;
    std::vector<std::string> roots = resourcesRoots();
    std::string key = name;
    for (const auto& r : roots) key += "\n" + r;
    // A picture another thread is reading (a launch's warm-up) is waited for, not read twice.
    std::shared_future<std::shared_ptr<Image>> reading;
    // Used only if this thread becomes the reader; its future is then what the others wait on.
    std::promise<std::shared_ptr<Image>> mine;
    {
        // Looking in the cache, looking for a running read and registering as the reader happen
        // under one lock. Split up, two threads could both find nothing and both read the file.
        std::lock_guard lock(namedMutex());
        if (auto image = handOutNamed(key)) return image;
        if (auto r = namedReading().find(key); r != namedReading().end())
            reading = r->second;
        else
            namedReading().emplace(key, mine.get_future().share());
    }
    // The reader (a launch's warm-up) leaves the picture in the cache; this is its first use.
    if (reading.valid()) {
        // Waits without the lock, which the reader needs in order to finish.
        auto image = reading.get();
        std::lock_guard lock(namedMutex());
        if (auto cached = handOutNamed(key)) return cached;
        // Reached when the cache no longer has the picture, for instance after setResourcesRoot
        // emptied it, or when the reader found nothing and this is null.
        return image;
    }
    std::shared_ptr<Image> found;
    try {
        found = readNamedImage(name, roots);
    } catch (...) {
        {
            // The entry must go even when reading throws, or later calls would wait on a read that
            // is over. Waiting threads get null; the exception goes to this caller alone.
            std::lock_guard lock(namedMutex());
            namedReading().erase(key);
        }
        mine.set_value(nullptr);
        throw;
    }
    {
        // Caching the picture and ending the read are one step under the lock, so another thread
        // sees either the running read or its result. The promise is fulfilled only afterwards, so
        // that woken threads find the cache filled.
        std::lock_guard lock(namedMutex());
        if (found) keepNamed(key, found);
        namedReading().erase(key);
    }
    mine.set_value(found);
    return found;
}

Image::Image(std::shared_ptr<const Bitmap> bitmap, Float scale) : bitmap_(std::move(bitmap)), scale_(scale) {
    // bitmap_ is never null after this, and the accessors dereference it unchecked.
    if (!bitmap_) bitmap_ = std::make_shared<const Bitmap>();
    if (!(scale_ > 0)) scale_ = 1;
}

// Not rounded: 101 pixels at scale 2 are 50.5 points.
Size Image::size() const { return {bitmap_->width / scale_, bitmap_->height / scale_}; }

std::array<std::uint8_t, 4> Image::rgbaAtPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) return {0, 0, 0, 0};
    std::uint32_t p = bitmap_->pixels[static_cast<std::size_t>(y) * bitmap_->width + x];
    unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a == 0) return {0, 0, 0, 0};
    // Undoes the premultiplying with rounding: alpha 128 and stored 50 give (12750 + 64) / 128 =
    // 100. The cap at 255 covers a stored colour larger than its alpha.
    auto un = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return {un(r), un(g), un(b), static_cast<std::uint8_t>(a)};
}

Color Image::colorAtPixel(int x, int y) const {
    auto p = rgbaAtPixel(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

bool Image::hasAlpha() const {
    // Relaxed order is enough: the pixels are const and no other data depends on the flag, so
    // threads that race here merely compute the same answer twice.
    const signed char known = alpha_.value.load(std::memory_order_relaxed);
    if (known >= 0) return known != 0;
    // The alpha bytes ANDed over blocks of pixels (a loop the compiler vectorises), so that
    // an opaque picture is read at memory speed and a transparent one stops early.
    const PixelVector& pixels = bitmap_->pixels;
    constexpr std::size_t kBlock = 4096;
    bool any = false;
    for (std::size_t i = 0; i < pixels.size() && !any; i += kBlock) {
        const std::size_t end = std::min(pixels.size(), i + kBlock);
        // The colour bits start at zero and stay there. One pixel of alpha 0x80 brings the top
        // byte down from 0xFF to 0x80, which ends the scan after this block.
        std::uint32_t all = 0xFF000000u;
        for (std::size_t k = i; k < end; ++k) all &= pixels[k];
        any = (all >> 24) != 0xFFu;
    }
    alpha_.value.store(any ? 1 : 0, std::memory_order_relaxed);
    return any;
}

std::vector<std::uint8_t> Image::pngData() const {
    std::vector<std::uint8_t> out;
    if (bitmap_->width <= 0 || bitmap_->height <= 0) return out;
    // Cairo's interface takes a mutable pointer, but the surface is only read for writing the PNG.
    // It borrows the pixels and is destroyed before this returns.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap_->pixels.data()));
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap_->width, bitmap_->height, bitmap_->width * 4);
    if (cairo_surface_write_to_png_stream(s, writeChunk, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    cairo_surface_destroy(s);
    return out;
}

std::vector<std::uint8_t> Image::jpegData(Float quality) const {
    std::vector<std::uint8_t> out;
    if (bitmap_->width <= 0 || bitmap_->height <= 0) return out;
    // 0.85 becomes 85; values outside 0..1 are clamped, and 0 is raised to 1 below.
    int q = static_cast<int>(std::lround(std::clamp<Float>(quality, 0, 1) * 100));
    if (!encodeJPEG(*bitmap_, std::max(1, q), out)) out.clear();
    return out;
}

bool Image::writePNGToFile(const std::string& path) const {
    auto data = pngData();
    if (data.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

std::shared_ptr<Image> Image::resizableImageWithCapInsets(const EdgeInsets& insets, ImageResizingMode mode) const {
    // The copy shares the pixels and takes over hasAlpha's answer, so a known result is not
    // scanned for again.
    auto copy = std::make_shared<Image>(*this);
    copy->capInsets_ = insets;
    copy->resizingMode_ = mode;
    return copy;
}

std::shared_ptr<Image> Image::stretchableImageWithLeftCapWidthTopCapHeight(long leftCapWidth, long topCapHeight) const {
    Size s = size();
    EdgeInsets in;
    // For a picture 20 points wide, a left cap of 9 leaves 20 - 9 - 1 = 10 for the right cap. A
    // cap of 0 sets both sides to 0, so the whole of that axis stretches.
    in.left = static_cast<Float>(leftCapWidth);
    in.top = static_cast<Float>(topCapHeight);
    // The stretched part is one point wide/high, after the left/top cap.
    in.right = leftCapWidth > 0 ? std::max<Float>(0, s.width - leftCapWidth - 1) : 0;
    in.bottom = topCapHeight > 0 ? std::max<Float>(0, s.height - topCapHeight - 1) : 0;
    return resizableImageWithCapInsets(in, ImageResizingMode::Stretch);
}

std::shared_ptr<Image> Image::imageWithRenderingMode(ImageRenderingMode mode) const {
    auto copy = std::make_shared<Image>(*this);
    copy->renderingMode_ = mode;
    return copy;
}

std::shared_ptr<Image> Image::withScale(Float scale) const {
    if (!(scale > 0)) return nullptr;
    auto copy = std::make_shared<Image>(*this);
    // The pixels stay as they are; size() in points changes with the scale.
    copy->scale_ = scale;
    return copy;
}

std::shared_ptr<Image> Image::croppedToPixelRect(const Rect& rect) const {
    Rect r = rect.standardized().integral();
    // Tested after the rect is made whole, as these are the numbers used for indexing below.
    if (r.isNull() || r.isEmpty() || r.minX() < 0 || r.minY() < 0 || r.maxX() > bitmap_->width ||
        r.maxY() > bitmap_->height)
        return nullptr;
    Bitmap b;
    b.width = static_cast<int>(r.width());
    b.height = static_cast<int>(r.height());
    b.pixels.resize(static_cast<std::size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y) {
        const std::uint32_t* src =
            bitmap_->pixels.data() + static_cast<std::size_t>(y + static_cast<int>(r.minY())) * bitmap_->width +
            static_cast<int>(r.minX());
        // Copied row by row, because the source rows are as wide as the full picture and the new
        // ones only as wide as the cut.
        std::copy_n(src, b.width, b.pixels.begin() + static_cast<std::size_t>(y) * b.width);
    }
    // A fresh image at scale 1: cap insets, rendering mode and attached values are not carried
    // over.
    return imageWithBitmap(std::move(b), 1);
}

std::shared_ptr<Image> Image::scaledToSize(Size size, Float scale) const {
    if (scale <= 0) scale = scale_;
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    auto ctx = GraphicsContext::createBitmap(size, scale);
    // A bare image on the same pixels: without this image's cap insets and rendering mode, the
    // drawing scales the picture as a whole.
    Image plain(bitmap_, scale_);
    ctx->drawImageInRect(plain, Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

void Image::drawInRect(const Rect& rect) const {
    // Without a current context nothing is drawn.
    if (auto* ctx = graphicsGetCurrentContext()) ctx->drawImageInRect(*this, rect);
}

void Image::drawAtPoint(Point point) const { drawInRect(Rect(point, size())); }

// The pointer refers to the image's own map, so it must not outlive the image, and setting the
// same key again changes what it points to.
const std::any* Image::associatedValue(const std::string& key) const {
    auto it = associated_.find(key);
    return it == associated_.end() ? nullptr : &it->second;
}

}  // namespace ui
