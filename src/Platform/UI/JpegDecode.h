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

// Past this many scans a progressive file is refused (libjpeg-turbo's own limit, as its
// tools apply it); a real encoder writes about ten.
constexpr int kJpegMaxScans = 500;
// All scans of a progressive file together read its blocks at most this many times over; a
// real encoder's scans read them about five times.
constexpr int kJpegMaxScanPasses = 32;
// libjpeg's working memory for one decode: a progressive file keeps a coefficient buffer of
// its full size, 2 bytes per sample, whatever the output scale.
constexpr long kJpegMaxMemory = 256L << 20;

// Decodes to Cairo's opaque pixels at the smallest libjpeg scale whose longer side still
// covers `maxPixelSize` (0: full size). Grey, RGB, YCbCr, CMYK and YCCK (Adobe's inverted
// form included) are read. False when the data is no JPEG, the stored picture is larger than
// `maxSourcePixels`, the output larger than ImageSource::kMaxPixels, or a limit above is hit.
bool decodeJPEGBitmap(const std::uint8_t* data, std::size_t size, int maxPixelSize, std::uint64_t maxSourcePixels,
                      Bitmap& out);

// The stored size of the JPEG file at `path` and its first APP1 segment's bytes (EXIF),
// found by walking its segments: what lies before the frame header is skipped, not read.
bool jpegFileHeader(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& app1);

// The pixels turned as EXIF orientation 2..8 says, so that they are upright.
Bitmap bitmapWithOrientationApplied(const Bitmap& src, int orientation);

}  // namespace ui
