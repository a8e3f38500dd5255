#include "Platform/UI/ImageSource.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "Platform/UI/Image.h"

namespace ui {

namespace {

struct GifReadCursor {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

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
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

ImageFrameProperties gifTiming(const GraphicsControlBlock& gcb) {
    ImageFrameProperties p;
    double raw = gcb.DelayTime / 100.0;
    p.gifUnclampedDelayTime = raw;
    p.gifDelayTime = raw < 0.011 ? 0.1 : raw;
    return p;
}

// Composes every frame on the logical screen the way players do, applying each frame's
// disposal before the next one is drawn.
std::shared_ptr<ImageSource> decodeGIF(const std::vector<std::uint8_t>& data, std::size_t maxFrames) {
    GifReadCursor cursor{data.data(), data.size()};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&cursor, gifRead, &err));
    if (!gif) return nullptr;
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0) return nullptr;
    const std::uint64_t canvasPixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (canvasPixels > ImageSource::kMaxPixels) return nullptr;

    PixelVector canvas(canvasPixels, 0);
    PixelVector saved;
    std::vector<ImageSource::Frame> frames;
    std::vector<GifPixelType> line;
    GraphicsControlBlock pending{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool hasPending = false;
    std::uint64_t total = 0;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        // A truncated or damaged tail keeps the whole frames before it.
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) break;
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) break;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 &&
                DGifExtensionToGCB(ext[0], ext + 1, &pending) == GIF_OK)
                hasPending = true;
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) return nullptr;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width <= 0 || desc.Height <= 0) break;
        total += canvasPixels;
        if (total > ImageSource::kMaxTotalPixels) return nullptr;

        const int disposal = hasPending ? pending.DisposalMode : DISPOSAL_UNSPECIFIED;
        const int transparent = hasPending ? pending.TransparentColor : NO_TRANSPARENT_COLOR;
        if (disposal == DISPOSE_PREVIOUS) saved = canvas;

        line.assign(static_cast<std::size_t>(desc.Width), 0);
        bool complete = true;
        for (int row : gifRowOrder(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) {
                complete = false;
                break;
            }
            const long y = static_cast<long>(desc.Top) + row;
            if (y < 0 || y >= height) continue;
            std::uint32_t* out = canvas.data() + static_cast<std::size_t>(y) * width;
            for (int i = 0; i < desc.Width; ++i) {
                const long x = static_cast<long>(desc.Left) + i;
                if (x < 0 || x >= width) continue;
                const int index = line[static_cast<std::size_t>(i)];
                if (index == transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                out[x] = 0xff000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
            }
        }
        if (!complete) break;  // whole frames only
        ImageSource::Frame frame;
        frame.bitmap = std::make_shared<const Bitmap>(Bitmap{width, height, canvas});
        if (hasPending) frame.properties = gifTiming(pending);
        frames.push_back(std::move(frame));
        if (frames.size() >= maxFrames) break;

        // What the next frame is drawn over.
        if (disposal == DISPOSE_BACKGROUND) {
            for (int row = 0; row < desc.Height; ++row) {
                const long y = static_cast<long>(desc.Top) + row;
                if (y < 0 || y >= height) continue;
                for (int i = 0; i < desc.Width; ++i) {
                    const long x = static_cast<long>(desc.Left) + i;
                    if (x >= 0 && x < width) canvas[static_cast<std::size_t>(y) * width + x] = 0;
                }
            }
        } else if (disposal == DISPOSE_PREVIOUS) {
            canvas.swap(saved);
        }
        hasPending = false;
        pending = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (frames.empty()) return nullptr;
    return std::make_shared<ImageSource>(std::move(frames));
}

}  // namespace

bool isGIFData(const std::vector<std::uint8_t>& data) {
    return data.size() >= 6 && std::memcmp(data.data(), "GIF", 3) == 0 &&
           (std::memcmp(data.data() + 3, "87a", 3) == 0 || std::memcmp(data.data() + 3, "89a", 3) == 0);
}

std::shared_ptr<ImageSource> ImageSource::createWithData(const std::vector<std::uint8_t>& data,
                                                         std::size_t maxFrames) {
    if (isGIFData(data)) return decodeGIF(data, std::clamp<std::size_t>(maxFrames, 1, kMaxFrames));
    auto still = Image::imageWithData(data, 1);
    if (!still) return nullptr;
    return std::make_shared<ImageSource>(std::vector<Frame>{Frame{still->sharedBitmap(), {}}});
}

std::shared_ptr<Image> ImageSource::imageAtIndex(std::size_t index, Float scale) const {
    if (index >= frames_.size() || !(scale > 0)) return nullptr;
    return std::make_shared<Image>(frames_[index].bitmap, scale);
}

ImageFrameProperties ImageSource::propertiesAtIndex(std::size_t index) const {
    return index < frames_.size() ? frames_[index].properties : ImageFrameProperties{};
}

}  // namespace ui
