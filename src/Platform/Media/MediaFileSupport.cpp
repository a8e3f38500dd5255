/*
 * Holds what reading and remuxing media share: a stream's turn, the picture size check,
 * process-wide FFmpeg limits, and byte access over HTTP. The HTTP source serves reads from one
 * block in memory and fetches another when an offset falls outside it. Each response body goes
 * through a temporary file, and if the server sends the whole resource instead of a range, that
 * file takes over for all later reads.
 */
#include "Platform/Media/MediaFileSupport.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <charconv>
#include <cstdio>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Media/MediaFile.h"

namespace pf {

// FFmpeg gives the matrix angle counterclockwise, so it is negated and rounded to the nearest
// quarter turn. An angle of 90 gives -1 quarter, which the double modulo brings to 3, so 270
// clockwise.
int mediaStreamRotation(const AVStream* stream) {
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(std::int32_t)) return 0;
    const double angle = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(data));
    // Only NaN differs from itself; a matrix without a usable angle counts as unturned.
    if (angle != angle) return 0;
    const long quarters = std::lround(-angle / 90.0);
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

// Each side is bounded before the product is taken in 64 bits, so the multiplication cannot
// overflow.
bool mediaFilePictureFits(long width, long height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= MediaFileReader::maxFramePixels();
}

void mediaFileQuietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_QUIET);
        // A container that lies about a sample's size cannot make FFmpeg ask for gigabytes.
        av_max_alloc(256u << 20);
    });
}

// The process id and an atomic counter keep names apart between processes and between threads.
std::string mediaRangeBodyPath() {
    static std::atomic<std::uint64_t> serial{0};
    return FileManager::appendingPathComponent(
        AppFolders::temporary(), "video-range-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
}

// Appends all of `from` or, on failure, cuts `to` back to its earlier length, so a caller does not
// find half a piece at its end.
bool mediaAppendFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to.c_str(), "ab");
    if (!out) {
        std::fclose(in);
        return false;
    }
    // In append mode the position before the first write need not be the end, and `start` must be
    // the old length for the rollback.
    bool ok = std::fseek(out, 0, SEEK_END) == 0;
    const long start = ok ? std::ftell(out) : -1;
    ok = ok && start >= 0;
    std::vector<char> buffer(256 * 1024);
    while (ok) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0) {
            ok = !std::ferror(in);
            break;
        }
        ok = std::fwrite(buffer.data(), 1, n, out) == n;
    }
    // Buffered bytes may fail to reach the disk only here, so the flush counts towards success.
    ok = std::fflush(out) == 0 && ok;
    if (!ok && start >= 0) (void)::ftruncate(fileno(out), start);
    std::fclose(out);
    std::fclose(in);
    return ok;
}

namespace {

class MediaHttpBytes final : public MediaByteSource {
public:
    explicit MediaHttpBytes(std::string url) : url_(std::move(url)) {}

    ~MediaHttpBytes() override {
        if (!wholePath_.empty()) FileManager::removeItemAtPath(wholePath_);
    }

    std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (cancelled_) return -1;
        if (whole_) return whole_->readAt(offset, out, size);
        if (length_ >= 0 && offset >= static_cast<std::uint64_t>(length_)) return 0;
        if (offset < blockStart_ || offset >= blockStart_ + block_.size()) {
            if (!fetch(offset)) return -1;
            if (whole_) return whole_->readAt(offset, out, size);
            if (block_.empty()) return 0;
        }
        // May return less than asked: with a block of bytes 0 to 262143, a read of 1000 at 262000
        // gives 144.
        const std::size_t at = static_cast<std::size_t>(offset - blockStart_);
        const std::size_t n = std::min(size, block_.size() - at);
        std::memcpy(out, block_.data() + at, n);
        return static_cast<std::int64_t>(n);
    }

    std::int64_t length() override {
        // Asks the server at most once; the block fetched for it stays to serve the first reads.
        if (length_ < 0 && !fetched_) fetch(0);
        return length_;
    }
    void cancel() override { cancelled_ = true; }

private:
    static constexpr std::uint64_t kBlock = 256 * 1024;

    bool fetch(std::uint64_t offset) {
        fetched_ = true;
        auto request = HttpRequest::get(url_);
        request.timeout = 15;
        const std::string body = mediaRangeBodyPath();
        request.bodyFilePath = body;
        request.maxBodyFileBytes = kMediaMaxVideoBytes;
        // Both ends are inclusive: offset 1000 asks for 1000 to 263143.
        request.setRange(static_cast<std::int64_t>(offset), static_cast<std::int64_t>(offset + kBlock - 1));
        const HttpResponse response = HttpClient::shared()->sendSync(request);
        // Deletes the body file on every return unless its path is cleared, as when the whole file
        // is kept.
        struct Remove {
            std::string path;
            ~Remove() {
                if (!path.empty()) FileManager::removeItemAtPath(path);
            }
        } remove{body};
        if (!response.ok()) return false;
        // A start past the end is no failure: the empty block makes readAt report the end.
        if (response.statusCode == 416) {
            block_.clear();
            blockStart_ = offset;
            return true;
        }
        if (response.statusCode == 200) {
            // The server ignored the range: the body is the whole video, kept as a file.
            auto file = mediaFileByteSource(body);
            if (!file) return false;
            length_ = file->length();
            whole_ = std::move(file);
            wholePath_ = body;
            remove.path.clear();
            return length_ >= 0;
        }
        if (response.statusCode != 206) return false;
        // A block from elsewhere than asked would be read as the bytes at `offset`.
        const std::string contentRange = response.header("Content-Range");
        if (contentRangeStart(contentRange) != static_cast<std::int64_t>(offset)) return false;
        const std::uint64_t size = FileManager::fileSizeAtPath(body);
        // Checked before loading, so an oversized partial body never gets into memory.
        if (size > kBlock + 1024) return false;
        auto bytes = FileManager::contentsAtPath(body);
        if (!bytes && size > 0) return false;
        if (const std::int64_t total = contentRangeTotal(contentRange); total >= 0)
            length_ = total;
        block_ = bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
        blockStart_ = offset;
        return true;
    }

    std::string url_;
    std::shared_ptr<MediaByteSource> whole_;
    std::string wholePath_;
    std::vector<std::uint8_t> block_;
    std::uint64_t blockStart_ = 0;
    std::int64_t length_ = -1;
    bool fetched_ = false;
    // Atomic because cancel() may come from another thread; the other members have no lock.
    std::atomic<bool> cancelled_{false};
};

}  // namespace

std::shared_ptr<MediaByteSource> mediaHttpByteSource(const std::string& url) {
    return std::make_shared<MediaHttpBytes>(url);
}

}  // namespace pf
