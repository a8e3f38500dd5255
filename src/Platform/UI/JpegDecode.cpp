#include "Platform/UI/JpegDecode.h"

#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <cstdio>
#include <vector>

#include "Platform/UI/ImageSource.h"

namespace ui {

namespace {

struct JpegReader {
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    // The blocks the scans read so far, and the scan last counted.
    std::uint64_t scanBlocks = 0;
    int countedScan = 0;
};

[[noreturn]] void jpegReaderFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegReader*>(info->err)->jump, 1);
}
void jpegReaderQuiet(j_common_ptr, int) {}

// Called while libjpeg reads: a file of several scans stops here once it has more scans than
// libjpeg-turbo allows, or once its scans together have read the picture's blocks more often
// than JpegDecode.h allows (each scan reads every block of its components however little
// data it holds, so a few repeated scans over a large picture cost seconds). A sequential
// file is held to the same: it codes each component once, so its scans read the blocks once.
void jpegReaderProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kJpegMaxScans) jpegReaderFail(info);
    auto* reader = reinterpret_cast<JpegReader*>(info->err);
    if (d->input_scan_number == reader->countedScan) return;
    reader->countedScan = d->input_scan_number;
    std::uint64_t picture = 0, scan = 0;
    for (int i = 0; i < d->num_components; ++i)
        picture += static_cast<std::uint64_t>(d->comp_info[i].width_in_blocks) * d->comp_info[i].height_in_blocks;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (const jpeg_component_info* c = d->cur_comp_info[i])
            scan += static_cast<std::uint64_t>(c->width_in_blocks) * c->height_in_blocks;
    reader->scanBlocks += scan;
    const std::uint64_t allowed = std::min(picture * kJpegMaxScanPasses,
                                           std::max(picture * kJpegMinScanPasses, kJpegScanBlockBudget));
    if (reader->scanBlocks > allowed) jpegReaderFail(info);
}

inline std::uint32_t opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

// One CMYK sample pair to RGB as ImageMagick does it: each ink takes its share of white.
// Adobe's files store the inks inverted (255 is no ink).
inline std::uint32_t inkToRGB(std::uint32_t c, std::uint32_t k) {
    const std::uint32_t t = c * k + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Everything libjpeg may jump out of lives in this frame, with nothing that has a destructor:
// the caller owns the buffers.
bool jpegDecodeInto(jpeg_decompress_struct& info, JpegReader& reader, const std::uint8_t* data, std::size_t size,
                    int maxPixelSize, std::uint64_t maxSourcePixels, Bitmap& out, std::vector<std::uint8_t>& row,
                    std::vector<JSAMPROW>& rows) {
    if (setjmp(reader.jump)) return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegMaxMemory;
    info.progress = &reader.progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    const std::uint64_t w = info.image_width, h = info.image_height;
    if (w == 0 || h == 0 || w * h > maxSourcePixels) return false;

    const bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (ink) {
        info.out_color_space = JCS_CMYK;
    } else {
        // B, G, R, A in memory are Cairo's native words on a little-endian machine.
        info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    }
    if (maxPixelSize > 0 && std::max(w, h) > static_cast<std::uint64_t>(maxPixelSize)) {
        // The smallest of libjpeg's eighths whose longer side still covers maxPixelSize.
        const std::uint64_t longer = std::max(w, h);
        unsigned num = 1;
        while (num < 8 && (longer * num + 7) / 8 < static_cast<std::uint64_t>(maxPixelSize)) ++num;
        info.scale_num = num;
        info.scale_denom = 8;
    }
    jpeg_calc_output_dimensions(&info);
    const std::uint64_t ow = info.output_width, oh = info.output_height;
    if (ow == 0 || oh == 0 || ow * oh > ImageSource::kMaxPixels) return false;

    out.width = static_cast<int>(ow);
    out.height = static_cast<int>(oh);
    out.pixels.resize(static_cast<std::size_t>(ow * oh));
    jpeg_start_decompress(&info);
    if (ink) row.resize(static_cast<std::size_t>(ow) * 4);
    rows.resize(std::max(1, info.rec_outbuf_height));
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        if (ink) {
            rows[0] = row.data();
            if (jpeg_read_scanlines(&info, rows.data(), 1) != 1) return false;
            std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * ow;
            for (std::size_t x = 0; x < ow; ++x) {
                const std::uint8_t* p = row.data() + x * 4;
                std::uint32_t c = p[0], m = p[1], yl = p[2], k = p[3];
                if (!inverted) c = 255 - c, m = 255 - m, yl = 255 - yl, k = 255 - k;
                dst[x] = opaque(inkToRGB(c, k), inkToRGB(m, k), inkToRGB(yl, k));
            }
            continue;
        }
        const JDIMENSION want = std::min<JDIMENSION>(static_cast<JDIMENSION>(rows.size()), info.output_height - y);
        for (JDIMENSION i = 0; i < want; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(out.pixels.data() + static_cast<std::size_t>(y + i) * ow);
        if (jpeg_read_scanlines(&info, rows.data(), want) == 0) return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

// A source over an open file that seeks past what libjpeg skips. What libjpeg reads (marker
// headers, the tables, bytes between markers it scans one by one) ends after kJpegMaxHeaderRead
// bytes: a large file of no JPEG then costs no more than that.
struct JpegFileSource {
    jpeg_source_mgr pub;
    std::FILE* file;
    std::size_t unread = kJpegMaxHeaderRead;
    JOCTET buffer[16384];
};

boolean jpegFileFill(j_decompress_ptr info) {
    auto* src = reinterpret_cast<JpegFileSource*>(info->src);
    std::size_t n = std::fread(src->buffer, 1, std::min(sizeof src->buffer, src->unread), src->file);
    src->unread -= n;
    if (n == 0) {
        // An end of image where the file ends: libjpeg then stops as at a cut file.
        src->buffer[0] = 0xff;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    return TRUE;
}

void jpegFileSkip(j_decompress_ptr info, long count) {
    auto* src = reinterpret_cast<JpegFileSource*>(info->src);
    if (count <= 0) return;
    if (static_cast<std::size_t>(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
        return;
    }
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
    if (std::fseek(src->file, count, SEEK_CUR) != 0) jpegReaderFail(reinterpret_cast<j_common_ptr>(info));
}

void jpegFileNothing(j_decompress_ptr) {}

// The next byte of a file source (which never suspends).
unsigned jpegFileByte(j_decompress_ptr info) {
    jpeg_source_mgr* src = info->src;
    if (src->bytes_in_buffer == 0) src->fill_input_buffer(info);
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// An APP1 segment: the first EXIF one is kept (in client_data), every other one (XMP, more
// EXIF) is passed over, so that a file of many segments costs neither memory nor reading.
boolean jpegFileApp1(j_decompress_ptr info) {
    auto* app1 = static_cast<std::vector<std::uint8_t>*>(info->client_data);
    const unsigned high = jpegFileByte(info);
    long length = static_cast<long>((high << 8) | jpegFileByte(info)) - 2;
    if (length <= 0) return TRUE;
    static constexpr std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (!app1->empty() || length < 6) {
        info->src->skip_input_data(info, length);
        return TRUE;
    }
    std::uint8_t head[6];
    for (std::uint8_t& b : head) b = static_cast<std::uint8_t>(jpegFileByte(info));
    length -= 6;
    if (std::memcmp(head, kExif, 6) != 0) {
        info->src->skip_input_data(info, length);
        return TRUE;
    }
    app1->assign(head, head + 6);
    app1->reserve(static_cast<std::size_t>(length) + 6);
    while (length-- > 0) app1->push_back(static_cast<std::uint8_t>(jpegFileByte(info)));
    return TRUE;
}

bool jpegReadFileHeader(jpeg_decompress_struct& info, JpegReader& reader, JpegFileSource& src, int& width,
                        int& height, std::vector<std::uint8_t>& app1) {
    if (setjmp(reader.jump)) return false;
    jpeg_create_decompress(&info);
    src.pub.init_source = jpegFileNothing;
    src.pub.fill_input_buffer = jpegFileFill;
    src.pub.skip_input_data = jpegFileSkip;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = jpegFileNothing;
    info.src = &src.pub;
    info.client_data = &app1;
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, jpegFileApp1);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    width = static_cast<int>(std::min<JDIMENSION>(info.image_width, 1u << 30));
    height = static_cast<int>(std::min<JDIMENSION>(info.image_height, 1u << 30));
    return width > 0 && height > 0;
}

}  // namespace

bool jpegFileHeader(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& app1) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct info{};
    JpegReader reader{};
    info.err = jpeg_std_error(&reader.err);
    reader.err.error_exit = jpegReaderFail;
    reader.err.emit_message = jpegReaderQuiet;
    auto src = std::make_unique<JpegFileSource>();
    src->file = file;
    int w = 0, h = 0;
    std::vector<std::uint8_t> found;
    const bool ok = jpegReadFileHeader(info, reader, *src, w, h, found);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    if (!ok) return false;
    width = w;
    height = h;
    app1 = std::move(found);
    return true;
}

bool decodeJPEGBitmap(const std::uint8_t* data, std::size_t size, int maxPixelSize, std::uint64_t maxSourcePixels,
                      Bitmap& out) {
    if (!data || size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    jpeg_decompress_struct info{};
    JpegReader reader{};
    info.err = jpeg_std_error(&reader.err);
    reader.err.error_exit = jpegReaderFail;
    reader.err.emit_message = jpegReaderQuiet;
    reader.progress.progress_monitor = jpegReaderProgress;
    std::vector<std::uint8_t> row;
    std::vector<JSAMPROW> rows;
    Bitmap bitmap;
    const bool ok = jpegDecodeInto(info, reader, data, size, maxPixelSize, maxSourcePixels, bitmap, row, rows);
    jpeg_destroy_decompress(&info);
    if (!ok) return false;
    out = std::move(bitmap);
    return true;
}

Bitmap bitmapWithOrientationApplied(const Bitmap& src, int orientation) {
    if (orientation <= 1 || orientation > 8) return src;
    const int w = src.width, h = src.height;
    const bool swap = orientation >= 5;
    Bitmap out;
    out.width = swap ? h : w;
    out.height = swap ? w : h;
    out.pixels.resize(src.pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            switch (orientation) {
                case 2: dx = w - 1 - x; break;
                case 3: dx = w - 1 - x, dy = h - 1 - y; break;
                case 4: dy = h - 1 - y; break;
                case 5: dx = y, dy = x; break;
                case 6: dx = h - 1 - y, dy = x; break;
                case 7: dx = h - 1 - y, dy = w - 1 - x; break;
                case 8: dx = y, dy = w - 1 - x; break;
                default: break;
            }
            out.pixels[static_cast<std::size_t>(dy) * out.width + dx] = src.pixels[static_cast<std::size_t>(y) * w + x];
        }
    }
    return out;
}

}  // namespace ui
