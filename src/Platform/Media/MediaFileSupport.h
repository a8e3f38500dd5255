#pragma once
// Helpers of the media-file code: the picture cap, FFmpeg's one-time set-up, and a byte
// source that reads an http(s) address with Range requests.

#include <cstdint>
#include <memory>
#include <string>

namespace pf {

class MediaByteSource;

// Whether a picture of this size may be decoded (the cap pictures have).
bool mediaFilePictureFits(long width, long height);
// FFmpeg writes nothing to the console and allocates no block past a sane size.
void mediaFileQuietLogs();
// The total after the "/" of a Content-Range value ("bytes 100-999/1000" gives 1000); -1
// when absent, "*" or not a number.
std::int64_t mediaContentRangeTotal(const std::string& value);
// Reads the address in blocks with Range requests (blocking: background threads only).
std::shared_ptr<MediaByteSource> mediaHttpByteSource(const std::string& url);

}  // namespace pf
