#pragma once
// Helpers of the media-file code: the picture cap, FFmpeg's one-time set-up, and a byte
// source that reads an http(s) address with Range requests.

#include <cstdint>
#include <memory>
#include <string>

struct AVStream;

namespace pf {

class MediaByteSource;

// The clockwise turn (0, 90, 180, 270 degrees) a stream's display matrix asks for, to the
// nearest quarter; 0 without one.
int mediaStreamRotation(const AVStream* stream);

// Whether a picture of this size may be decoded (the cap pictures have).
bool mediaFilePictureFits(long width, long height);
// FFmpeg writes nothing to the console and allocates no block past a sane size.
void mediaFileQuietLogs();
// Reads the address in blocks with Range requests (blocking: background threads only).
// A server that ignores the range is read whole, once, into a temporary file.
std::shared_ptr<MediaByteSource> mediaHttpByteSource(const std::string& url);

// Ranged requests of a video write their body to a file of their own: a server that
// ignores the range sends the whole video with 200, which is then taken as it is instead
// of failing a cap on memory. The largest video so taken:
inline constexpr std::uint64_t kMediaMaxVideoBytes = 8ull << 30;
// A fresh name in the temporary folder for one such body (the file is not made).
std::string mediaRangeBodyPath();
// Appends the file `from` to the end of `to` (created when missing); false when a byte
// could not be read or written, `to` then cut back to where it ended.
bool mediaAppendFile(const std::string& from, const std::string& to);

}  // namespace pf
