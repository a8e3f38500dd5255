#include "Platform/UI/Image.h"

#include "Platform/Foundation/Resources.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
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
#include "Platform/UI/Screen.h"

namespace ui {

namespace {

// --- PNG through Cairo ---

struct ReadCursor {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    if (c->size - c->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, c->data + c->pos, length);
    c->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool bitmapFromSurface(cairo_surface_t* surface, Bitmap& b) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    // Any format Cairo decoded into is normalised to ARGB32.
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        // Already 32-bit pixels: their rows are copied straight into the bitmap (an opaque
        // one with its unused byte made an opaque alpha), with no second picture to paint.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        if (!data) return false;
        const int stride = cairo_image_surface_get_stride(surface);
        b.width = w;
        b.height = h;
        const auto* first = reinterpret_cast<const std::uint32_t*>(data);
        if (stride == w * 4) {
            // No zero fill before the copy; an opaque picture's alpha in a second pass.
            b.pixels.assign(first, first + static_cast<std::size_t>(w) * h);
            if (format == CAIRO_FORMAT_RGB24)
                for (std::uint32_t& pixel : b.pixels) pixel |= 0xFF000000u;
            return true;
        }
        b.pixels.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = b.pixels.data() + static_cast<std::size_t>(y) * w;
            std::memcpy(row, data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(w) * 4);
            if (format == CAIRO_FORMAT_RGB24)
                for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        return true;
    }
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(argb);
    b.width = w;
    b.height = h;
    b.pixels.resize(static_cast<std::size_t>(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < h; ++y)
        std::memcpy(b.pixels.data() + static_cast<std::size_t>(y) * w, data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
    cairo_surface_destroy(argb);
    return true;
}

bool withinPixelCap(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width * height <= ImageSource::kMaxPixels;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool decodePNG(const std::uint8_t* data, std::size_t size, Bitmap& b) {
    // The header's size is checked before anything is allocated for the pixels.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
        !withinPixelCap(bigEndian32(data + 16), bigEndian32(data + 20)))
        return false;
    ReadCursor cursor{data, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &cursor);
    bool ok = bitmapFromSurface(s, b);
    cairo_surface_destroy(s);
    return ok;
}

// --- JPEG through libjpeg ---

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

bool decodeJPEG(const std::uint8_t* data, std::size_t size, Bitmap& b) {
    jpeg_decompress_struct info;
    JpegError err;
    std::vector<std::uint8_t> row;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!withinPixelCap(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    row.resize(static_cast<std::size_t>(w) * info.output_components);
    while (info.output_scanline < info.output_height) {
        unsigned char* rows[1] = {row.data()};
        int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        std::uint32_t* out = b.pixels.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * 3;
            out[x] = 0xff000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return w > 0 && h > 0;
}

bool encodeJPEG(const Bitmap& b, int quality, std::vector<std::uint8_t>& out) {
    jpeg_compress_struct info;
    JpegError err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(b.width) * 3);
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

std::mutex& namedMutex() {
    static std::mutex m;
    return m;
}
// A named picture, kept; or one of a screen's size once it has been handed out, which
// lives as long as its users do (a launch picture would otherwise stay for good).
struct NamedEntry {
    std::shared_ptr<Image> kept;
    std::weak_ptr<Image> used;
};
std::map<std::string, NamedEntry>& namedCache() {
    static std::map<std::string, NamedEntry> cache;
    return cache;
}
bool keptOnlyWhileUsed(const Image& image) {
    return image.bitmap().pixels.size() * sizeof(std::uint32_t) >= pixel_memory::kOwnMappingBytes;
}
// The cached picture for `key` handed out (under namedMutex); nullptr when none is left.
std::shared_ptr<Image> handOutNamed(const std::string& key) {
    auto it = namedCache().find(key);
    if (it == namedCache().end()) return nullptr;
    NamedEntry& entry = it->second;
    if (auto image = entry.kept) {
        if (keptOnlyWhileUsed(*image)) {
            entry.used = image;
            entry.kept.reset();
        }
        return image;
    }
    if (auto image = entry.used.lock()) return image;
    namedCache().erase(it);
    return nullptr;
}
// Named pictures a thread is reading now, by the key of namedCache.
std::map<std::string, std::shared_future<std::shared_ptr<Image>>>& namedReading() {
    static std::map<std::string, std::shared_future<std::shared_ptr<Image>>> reading;
    return reading;
}
std::string& rootSetting() {
    static std::string root;
    return root;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::shared_ptr<Image> Image::imageWithBitmap(Bitmap bitmap, Float scale) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || !(scale > 0) ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
        return nullptr;
    return std::make_shared<Image>(std::make_shared<const Bitmap>(std::move(bitmap)), scale);
}

std::shared_ptr<Image> Image::imageWithData(const std::vector<std::uint8_t>& data, Float scale) {
    if (!(scale > 0)) return nullptr;
    Bitmap b;
    static const std::uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), pngSig, 8) == 0) {
        if (!decodePNG(data.data(), data.size(), b)) return nullptr;
    } else if (data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        if (!decodeJPEG(data.data(), data.size(), b)) return nullptr;
    } else if (isGIFData(data)) {
        auto source = ImageSource::createWithData(data, 1);
        return source ? source->imageAtIndex(0, scale) : nullptr;
    } else {
        return nullptr;
    }
    return imageWithBitmap(std::move(b), scale);
}

std::shared_ptr<Image> Image::animatedImageWithImages(std::vector<std::shared_ptr<Image>> images, double duration) {
    std::erase(images, nullptr);
    if (images.empty()) return nullptr;
    auto image = std::make_shared<Image>(images.front()->sharedBitmap(), images.front()->scale());
    image->images_ = std::move(images);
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
    namedCache().clear();
}

std::vector<std::string> Image::resourcesRoots() {
    {
        std::lock_guard lock(namedMutex());
        if (!rootSetting().empty()) return {rootSetting()};
    }
    return pf::Resources::roots();
}

std::shared_ptr<Image> Image::cachedResourceImage(const std::string& key,
                                                  const std::function<std::shared_ptr<Image>()>& load) {
    // A leading NUL keeps these keys apart from the names imageNamed keeps.
    std::string full = std::string(1, '\0') + key;
    for (const auto& r : resourcesRoots()) full += "\n" + r;
    {
        std::lock_guard lock(namedMutex());
        if (auto it = namedCache().find(full); it != namedCache().end()) return it->second.kept;
    }
    auto image = load ? load() : nullptr;
    if (image) {
        std::lock_guard lock(namedMutex());
        namedCache()[full] = NamedEntry{image, {}};
    }
    return image;
}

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
        base = name.substr(0, name.size() - ext.size());
        exts.erase(std::find(exts.begin(), exts.end(), ext));
        exts.insert(exts.begin(), ext);
    }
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
    if (!isSafeResourceName(name)) return nullptr;
    std::vector<std::string> roots = resourcesRoots();
    std::string key = name;
    for (const auto& r : roots) key += "\n" + r;
    // A picture another thread is reading (a launch's warm-up) is waited for, not read twice.
    std::shared_future<std::shared_ptr<Image>> reading;
    std::promise<std::shared_ptr<Image>> mine;
    {
        std::lock_guard lock(namedMutex());
        if (auto image = handOutNamed(key)) return image;
        if (auto r = namedReading().find(key); r != namedReading().end())
            reading = r->second;
        else
            namedReading().emplace(key, mine.get_future().share());
    }
    // The reader (a launch's warm-up) leaves the picture in the cache; this is its first use.
    if (reading.valid()) {
        auto image = reading.get();
        std::lock_guard lock(namedMutex());
        if (auto cached = handOutNamed(key)) return cached;
        return image;
    }
    std::shared_ptr<Image> found;
    try {
        found = readNamedImage(name, roots);
    } catch (...) {
        {
            std::lock_guard lock(namedMutex());
            namedReading().erase(key);
        }
        mine.set_value(nullptr);
        throw;
    }
    {
        std::lock_guard lock(namedMutex());
        if (found) namedCache()[key] = NamedEntry{found, {}};
        namedReading().erase(key);
    }
    mine.set_value(found);
    return found;
}

Image::Image(std::shared_ptr<const Bitmap> bitmap, Float scale) : bitmap_(std::move(bitmap)), scale_(scale) {
    if (!bitmap_) bitmap_ = std::make_shared<const Bitmap>();
    if (!(scale_ > 0)) scale_ = 1;
}

Size Image::size() const { return {bitmap_->width / scale_, bitmap_->height / scale_}; }

std::array<std::uint8_t, 4> Image::rgbaAtPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) return {0, 0, 0, 0};
    std::uint32_t p = bitmap_->pixels[static_cast<std::size_t>(y) * bitmap_->width + x];
    unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return {un(r), un(g), un(b), static_cast<std::uint8_t>(a)};
}

Color Image::colorAtPixel(int x, int y) const {
    auto p = rgbaAtPixel(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

bool Image::hasAlpha() const {
    const signed char known = alpha_.value.load(std::memory_order_relaxed);
    if (known >= 0) return known != 0;
    // The alpha bytes ANDed over blocks of pixels (a loop the compiler vectorises), so that
    // an opaque picture is read at memory speed and a transparent one stops early.
    const PixelVector& pixels = bitmap_->pixels;
    constexpr std::size_t kBlock = 4096;
    bool any = false;
    for (std::size_t i = 0; i < pixels.size() && !any; i += kBlock) {
        const std::size_t end = std::min(pixels.size(), i + kBlock);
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
    auto copy = std::make_shared<Image>(*this);
    copy->capInsets_ = insets;
    copy->resizingMode_ = mode;
    return copy;
}

std::shared_ptr<Image> Image::stretchableImageWithLeftCapWidthTopCapHeight(long leftCapWidth, long topCapHeight) const {
    Size s = size();
    EdgeInsets in;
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
    copy->scale_ = scale;
    return copy;
}

std::shared_ptr<Image> Image::croppedToPixelRect(const Rect& rect) const {
    Rect r = rect.standardized().integral();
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
        std::copy_n(src, b.width, b.pixels.begin() + static_cast<std::size_t>(y) * b.width);
    }
    return imageWithBitmap(std::move(b), 1);
}

std::shared_ptr<Image> Image::scaledToSize(Size size, Float scale) const {
    if (scale <= 0) scale = scale_;
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    auto ctx = GraphicsContext::createBitmap(size, scale);
    Image plain(bitmap_, scale_);
    ctx->drawImageInRect(plain, Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

void Image::drawInRect(const Rect& rect) const {
    if (auto* ctx = graphicsGetCurrentContext()) ctx->drawImageInRect(*this, rect);
}

void Image::drawAtPoint(Point point) const { drawInRect(Rect(point, size())); }

const std::any* Image::associatedValue(const std::string& key) const {
    auto it = associated_.find(key);
    return it == associated_.end() ? nullptr : &it->second;
}

}  // namespace ui
