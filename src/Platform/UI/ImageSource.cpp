/*
 * Decodes picture bytes into a list of frames and builds any one of them back into a full image.
 * GIF data is read record by record through giflib and drawn on one running canvas, from which
 * each frame stores either a whole copy or just the rectangle that changed; other formats become a
 * single frame. Rebuilding a frame starts from the nearest whole one at or before it and pastes
 * the later rectangles in order, so the frames depend on their sequence. Pixel budgets bound both
 * the decoding work and the memory kept, and reaching one ends the list early with the frames
 * already made.
 */
#include "Platform/UI/ImageSource.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "Platform/UI/Image.h"

namespace ui {

namespace {

// A read position over bytes it does not own; the data must outlive the decoder that reads through
// it.
struct GifReadCursor {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// The giflib read callback. Near the end it copies what is left and returns that smaller count,
// which giflib takes as a read failure, so truncated data ends in an error and not in a read past
// the buffer.
int gifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* c = static_cast<GifReadCursor*>(gif->UserData);
    if (length <= 0) return 0;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), c->size - c->pos);
    std::memcpy(out, c->data + c->pos, n);
    c->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};

// Rows of an interlaced image arrive in four passes.
std::vector<int> gifRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // The n-th row decoded belongs at rows[n]. For a height of 10 the passes give 0 8, then 4,
    // then 2 6, then 1 3 5 7 9.
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

// GIF delays are in hundredths of a second. Delays of 0 and 1 become 0.1 s in gifDelayTime, while
// 2 stays 0.02 s; the unclamped field keeps the stored value either way.
ImageFrameProperties gifTiming(const GraphicsControlBlock& gcb) {
    ImageFrameProperties p;
    double raw = gcb.DelayTime / 100.0;
    p.gifUnclampedDelayTime = raw;
    p.gifDelayTime = raw < 0.011 ? 0.1 : raw;
    return p;
}

// A rectangle of the canvas, empty when w or h is 0.
struct CanvasRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The part of a frame that lies on the canvas. On a canvas 100 wide, a frame at left 90 and 20
// wide keeps x 90 and width 10; one wholly outside gives an empty rectangle. The sums are made in
// long before clipping.
CanvasRect clipToCanvas(const GifImageDesc& desc, int width, int height) {
    const long x0 = std::max<long>(0, desc.Left), y0 = std::max<long>(0, desc.Top);
    const long x1 = std::min<long>(width, static_cast<long>(desc.Left) + desc.Width);
    const long y1 = std::min<long>(height, static_cast<long>(desc.Top) + desc.Height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// The smallest rectangle around both, including any gap between them: 10 by 10 squares at x 0 and
// x 20 give one 30 by 10. An empty side must be skipped, or its zero corner would stretch the
// result to the origin.
CanvasRect unite(const CanvasRect& a, const CanvasRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Copies the rectangle into a tightly packed bitmap of its own size. It must lie within the
// canvas, as clipToCanvas and unite ensure.
std::shared_ptr<const Bitmap> copyOut(const PixelVector& canvas, int width, const CanvasRect& r) {
    Bitmap b{r.w, r.h, PixelVector(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h))};
    for (int y = 0; y < r.h; ++y)
        std::copy_n(canvas.begin() + static_cast<std::size_t>(r.y + y) * width + r.x, r.w,
                    b.pixels.begin() + static_cast<std::size_t>(y) * r.w);
    return std::make_shared<const Bitmap>(std::move(b));
}

// The rest of a frame's compressed data, passed over without decoding it.
bool skipFrameData(GifFileType* gif) {
    GifByteType* block = nullptr;
    do {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    } while (block);
    return true;
}

// Composes every frame on the logical screen the way players do, applying each frame's
// disposal before the next one is drawn. Each frame keeps only what changed since the frame
// before it, and a whole canvas once the changes since the last whole one add up to a canvas,
// so composing any frame later costs at most about two canvases.
std::shared_ptr<ImageSource> decodeGIF(const std::vector<std::uint8_t>& data, std::size_t maxFrames) {
    GifReadCursor cursor{data.data(), data.size()};
    int err = 0;
    // Declared after the cursor so that it is closed first; giflib holds a pointer to the cursor
    // until then.
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&cursor, gifRead, &err));
    if (!gif) return nullptr;
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0) return nullptr;
    // Widened before multiplying, because two 16-bit GIF sides can overflow an int.
    const std::uint64_t canvasPixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (canvasPixels > ImageSource::kMaxPixels) return nullptr;

    // Zero is a fully transparent pixel; drawn pixels get alpha 0xff in the top byte.
    PixelVector canvas(canvasPixels, 0);
    PixelVector saved;
    std::vector<ImageSource::Frame> frames;
    std::vector<GifPixelType> line;
    // The graphics control block read last. It applies to the next image only, so it is reset
    // after each frame.
    GraphicsControlBlock pending{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool hasPending = false;
    std::uint64_t decoded = 0, kept = 0, sinceKey = 0;
    // What the last frame's disposal changes before the next frame is drawn.
    CanvasRect disposed;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        // A truncated or damaged tail keeps the whole frames before it.
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) break;
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) break;
            // ext[0] is the block's byte count and its data starts at ext + 1.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 &&
                DGifExtensionToGCB(ext[0], ext + 1, &pending) == GIF_OK)
                hasPending = true;
            bool damaged = false;
            while (ext && !damaged) damaged = DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR;
            if (damaged) break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width <= 0 || desc.Height <= 0) break;
        const CanvasRect drawn = clipToCanvas(desc, width, height);
        // The rows decoded: a plain frame stops at the canvas's bottom edge, an interlaced one
        // has rows of every pass all over its height.
        const long lastRow = std::min<long>(desc.Height, static_cast<long>(height) - desc.Top);
        const long rowsNeeded = desc.Interlace ? desc.Height : std::max<long>(0, lastRow);
        const std::uint64_t work = static_cast<std::uint64_t>(desc.Width) * static_cast<std::uint64_t>(rowsNeeded);
        // Checked before any row is decoded. The work counts the frame's full width, including
        // columns off the canvas, since those are decompressed too.
        if (work > ImageSource::kMaxPixels || decoded + work > ImageSource::kMaxTotalPixels) break;
        decoded += work;

        const int disposal = hasPending ? pending.DisposalMode : DISPOSAL_UNSPECIFIED;
        const int transparent = hasPending ? pending.TransparentColor : NO_TRANSPARENT_COLOR;
        // The canvas as it was before this frame is drawn, to be put back afterwards. The copy is
        // made only for frames that ask for it.
        if (disposal == DISPOSE_PREVIOUS) saved = canvas;

        line.assign(static_cast<std::size_t>(desc.Width), 0);
        bool complete = true;
        const std::vector<int> order = gifRowOrder(desc.Height, desc.Interlace);
        for (std::size_t n = 0; n < order.size(); ++n) {
            const int row = order[n];
            if (!desc.Interlace && row >= rowsNeeded) {
                complete = skipFrameData(gif.get());
                break;
            }
            if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) {
                complete = false;
                break;
            }
            const long y = static_cast<long>(desc.Top) + row;
            // The row had to be decoded even so: the compressed rows follow one another, and an
            // interlaced frame may return to the canvas in a later pass.
            if (y < 0 || y >= height) continue;
            std::uint32_t* out = canvas.data() + static_cast<std::size_t>(y) * width;
            for (int x = drawn.x; x < drawn.x + drawn.w; ++x) {
                const int index = line[static_cast<std::size_t>(x - desc.Left)];
                // A transparent index, or one beyond the colour table, lets the earlier pixel show
                // through. NO_TRANSPARENT_COLOR is -1 and so matches no index.
                if (index == transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                out[x] = 0xff000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
            }
        }
        if (!complete) break;  // whole frames only

        ImageSource::Frame frame;
        // The area cleared or restored after the last frame differs from that frame as well. If
        // one frame is drawn at A and then cleared, and the next is drawn at B, the second must
        // store both A and B.
        const CanvasRect changed = unite(disposed, drawn);
        const std::uint64_t changedPixels = static_cast<std::uint64_t>(changed.w) * static_cast<std::uint64_t>(changed.h);
        // With a canvas of 100 pixels and changes of 40 each, the frames after the first whole one
        // bring the sum to 40 and 80 and are stored as parts; the next would reach 120, so it is
        // stored whole and the sum restarts at 0.
        frame.key = frames.empty() || sinceKey + changedPixels >= canvasPixels;
        const std::uint64_t cost = frame.key ? canvasPixels : changedPixels;
        if (kept + cost > ImageSource::kMaxTotalPixels) break;
        kept += cost;
        sinceKey = frame.key ? 0 : sinceKey + changedPixels;
        if (frame.key) {
            frame.bitmap = std::make_shared<const Bitmap>(Bitmap{width, height, canvas});
        } else {
            frame.bitmap = copyOut(canvas, width, changed);
            frame.left = changed.x;
            frame.top = changed.y;
        }
        if (hasPending) frame.properties = gifTiming(pending);
        frames.push_back(std::move(frame));
        // Stopping before the disposal is fine, as no further frame will be drawn over this
        // canvas.
        if (frames.size() >= maxFrames) break;

        // What the next frame is drawn over.
        disposed = {};
        // Clears the frame's own rectangle to transparent; the file's background colour is not
        // used.
        if (disposal == DISPOSE_BACKGROUND) {
            for (int y = drawn.y; y < drawn.y + drawn.h; ++y)
                std::fill_n(canvas.begin() + static_cast<std::size_t>(y) * width + drawn.x, drawn.w, 0u);
            disposed = drawn;
        } else if (disposal == DISPOSE_PREVIOUS) {
            // Swapping avoids a second copy. What is left in saved is stale, but it is overwritten
            // before it is next used.
            canvas.swap(saved);
            disposed = drawn;
        }
        hasPending = false;
        pending = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (frames.empty()) return nullptr;
    return std::make_shared<ImageSource>(std::move(frames));
}

}  // namespace

// The length is tested first, so the comparisons never read past short or empty data.
bool isGIFData(const std::vector<std::uint8_t>& data) {
    return data.size() >= 6 && std::memcmp(data.data(), "GIF", 3) == 0 &&
           (std::memcmp(data.data() + 3, "87a", 3) == 0 || std::memcmp(data.data() + 3, "89a", 3) == 0);
}

std::shared_ptr<ImageSource> ImageSource::createWithData(const std::vector<std::uint8_t>& data,
                                                         std::size_t maxFrames) {
    // A limit of 0 is raised to 1, so the first frame is still decoded.
    if (isGIFData(data)) return decodeGIF(data, std::clamp<std::size_t>(maxFrames, 1, kMaxFrames));
    auto still = Image::imageWithData(data, 1);
    if (!still) return nullptr;
    return std::make_shared<ImageSource>(std::vector<Frame>{Frame{still->sharedBitmap(), {}}});
}

// Returns null for an index out of range and for a scale that is zero, negative or not a number. A
// whole frame passes its stored bitmap straight on; any other is composed anew at each call, so
// the caller may want to keep the result.
std::shared_ptr<Image> ImageSource::imageAtIndex(std::size_t index, Float scale) const {
    if (index >= frames_.size() || !(scale > 0)) return nullptr;
    if (frames_[index].key) return std::make_shared<Image>(frames_[index].bitmap, scale);
    // The last whole frame with the changes after it pasted in turn.
    std::size_t key = index;
    while (key > 0 && !frames_[key].key) --key;
    // A copy, because the parts are pasted into it and the stored frame must stay unchanged for
    // later calls.
    Bitmap b = *frames_[key].bitmap;
    for (std::size_t i = key + 1; i <= index; ++i) {
        const Frame& f = frames_[i];
        const Bitmap& part = *f.bitmap;
        for (int y = 0; y < part.height; ++y)
            std::copy_n(part.pixels.begin() + static_cast<std::size_t>(y) * part.width, part.width,
                        b.pixels.begin() + static_cast<std::size_t>(f.top + y) * b.width + f.left);
    }
    return std::make_shared<Image>(std::make_shared<const Bitmap>(std::move(b)), scale);
}

// An index out of range gives default properties, the same as a GIF frame that had no graphics
// control block.
ImageFrameProperties ImageSource::propertiesAtIndex(std::size_t index) const {
    return index < frames_.size() ? frames_[index].properties : ImageFrameProperties{};
}

}  // namespace ui
