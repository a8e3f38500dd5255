/*
 * Builds a GIF as a byte vector by driving giflib's encoder with a write callback instead of a
 * file. The calls follow the order of the format: screen and global palette, then for each frame
 * an optional control block, the image descriptor and the rows. The first failing call stops the
 * rest, and the result is then empty.
 */
#include "Platform/Testing/GifTestingSupport.h"

#include <gif_lib.h>

namespace pf::testing {

namespace {

int gifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

std::vector<std::uint8_t> makeGIF(int screenWidth, int screenHeight,
                                  const std::vector<std::array<std::uint8_t, 3>>& palette,
                                  const std::vector<GifFrameSpec>& frames) {
    std::vector<std::uint8_t> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &err);
    if (!gif) return {};
    // A GIF colour table has a power of two of entries, so a palette of 5 gets a table of 8.
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    for (std::size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] = GifColorType{palette[i][0], palette[i][1], palette[i][2]};
    // Must come before the screen descriptor, whose call writes the header; control blocks belong
    // to GIF89a.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, map) == GIF_OK;
    for (const auto& f : frames) {
        if (!ok) break;
        if (f.delayHundredths) {
            GraphicsControlBlock gcb{f.disposal, false, *f.delayHundredths, f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr) == GIF_OK;
        std::vector<int> rows;
        // The encoder writes lines in the order given, so the interlacing is done here. A height
        // of 10 gives rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
        if (f.interlaced) {
            static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.height; y += step[pass]) rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows) {
            if (!ok) break;
            std::vector<GifPixelType> line(f.indexes.begin() + static_cast<long>(y) * f.width,
                                           f.indexes.begin() + static_cast<long>(y + 1) * f.width);
            ok = EGifPutLine(gif, line.data(), f.width) == GIF_OK;
        }
    }
    // Closing writes the trailer into `out`, so it has to happen before the result is returned.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return ok ? out : std::vector<std::uint8_t>{};
}

}  // namespace pf::testing
