#pragma once
// The one JPEG decoder of the platform (libjpeg-turbo), shared by the image decoder and the
// photo library. JPEG data comes from outside: a decode is bounded by what its picture can
// need, so a small hostile file can neither stall the client nor swell its memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/UI/Image.h"

namespace ui {

// Past this many scans a file is refused (libjpeg-turbo's own limit, as its
// tools apply it); a real encoder writes about ten.
constexpr int kJpegMaxScans = 500;
// All scans of a file together read its blocks at most kJpegMaxScanPasses times
// over: libjpeg's own tools write at most 100 scans, each reading a block at most once, and a
// real encoder's scans read them about five times. Past kJpegScanBlockBudget block reads a
// picture gets kJpegMinScanPasses only, so that repeated scans over a large picture cannot
// cost seconds.
constexpr int kJpegMaxScanPasses = 100;
constexpr int kJpegMinScanPasses = 32;
constexpr std::uint64_t kJpegScanBlockBudget = 1u << 24;
// libjpeg's working memory for one decode: a progressive file keeps a coefficient buffer of
// its full size, 2 bytes per sample, whatever the output scale. A phone's 64 MP photo with
// full-resolution colour needs about 370 MiB.
constexpr long kJpegMaxMemory = 384L << 20;

// Decodes to Cairo's opaque pixels at the smallest libjpeg scale whose longer side still
// covers `maxPixelSize` (0: full size). Grey, RGB, YCbCr, CMYK and YCCK (Adobe's inverted
// form included) are read. False when the data is no JPEG, the stored picture is larger than
// `maxSourcePixels`, the output larger than ImageSource::kMaxPixels, or a limit above is hit.
bool decodeJPEGBitmap(const std::uint8_t* data, std::size_t size, int maxPixelSize, std::uint64_t maxSourcePixels,
                      Bitmap& out);

// The stored size of the JPEG file at `path` and its first APP1 segment's bytes (EXIF),
// found by walking its segments: what lies before the frame header is skipped, not read. The
// bytes read (each segment's first few KiB, the tables) stop at kJpegMaxHeaderRead.
constexpr std::size_t kJpegMaxHeaderRead = 16u << 20;
bool jpegFileHeader(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& app1);

// The pixels turned as EXIF orientation 2..8 says, so that they are upright.
Bitmap bitmapWithOrientationApplied(const Bitmap& src, int orientation);

}  // namespace ui
