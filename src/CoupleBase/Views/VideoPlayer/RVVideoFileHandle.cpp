/*
 * Keeps the course videos' files on disk and moves them between the cache, downloading and
 * finished folders. Streaming goes through one working file, whose path takes no argument and so
 * is shared by its users: RVVideoRequestTask creates it empty, appends blocks, checks its size
 * against its own count, and has it copied to the cache once the whole video is held. Lookups
 * derive a file's name from the URL, so a video is found if it was saved under that same derived
 * name. Copies, moves, removals and thumbnails run in the background, and their callbacks run
 * there too.
 */
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"

#include "BaseDatas/Helper/MediaHostRule.h"

#include <cstdio>

#include "CoupleBase/Views/FileDownload/DownloadValidator.h"
#include "CoupleBase/Views/FileDownload/FileDownloadTask.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/UI/Image.h"

namespace kvr {

namespace {

void videoFileLogFailure(const std::string& error) {
    std::fprintf(stderr, "%s[行号:%d] copy file fail: %s\n", "RVVideoFileHandle", __LINE__, error.c_str());
}

// A copy or a move in the background onto a name that must not exist yet.
bool videoFileTransfer(const std::string& from, const std::string& to, bool move, std::function<void()> done) {
    // The strings are captured by copy because the caller's may be gone when the block runs. The
    // true returned below means queued, not copied.
    pf::dispatchAsyncGlobal([from, to, move, done = std::move(done)] {
        std::string error;
        // A target that is already there is left untouched and `done` is not called, so saving the
        // same video twice ends here the second time.
        if (pf::FileManager::fileExistsAtPath(to)) {
            videoFileLogFailure("the file exists: " + pf::FileManager::lastPathComponent(to));
            return;
        }
        const bool ok = move ? pf::FileManager::moveItemAtPath(from, to, &error)
                             : pf::FileManager::copyItemAtPath(from, to, &error);
        if (!ok) {
            videoFileLogFailure(error);
            return;
        }
        if (done) done();
    });
    return true;
}

// Gives the full path, or nullopt when the name is unusable, nothing has that name, or a directory
// has it.
std::optional<std::string> videoFileIn(const std::string& folder, const std::string& url) {
    const std::string name = NSStringVideo::fileNameWithURLString(url);
    if (!NSStringVideo::isUsableFileName(name)) return std::nullopt;
    const std::string path = folder + "/" + name;
    bool directory = false;
    if (!pf::FileManager::fileExistsAtPath(path, &directory) || directory) return std::nullopt;
    return path;
}

}  // namespace

std::string RVVideoFileHandle::tempFilePath() { return NSStringVideo::tempFilePath(); }

// The old file goes first because writes append: bytes left from an earlier video would come
// before the new ones.
bool RVVideoFileHandle::createTempFile() {
    const std::string path = tempFilePath();
    pf::FileManager::removeItemAtPath(path);
    return pf::FileManager::createFileAtPath(path);
}

// Appends at the end and closes again, so a size read right after the call counts these bytes. A
// failure is not reported here; RVVideoRequestTask finds it by size: with 1000 bytes counted and
// 200 written, it expects 1200.
void RVVideoFileHandle::writeTempFileData(const std::vector<std::uint8_t>& data) {
    std::FILE* file = std::fopen(tempFilePath().c_str(), "ab");
    if (!file) return;
    std::fwrite(data.data(), 1, data.size(), file);
    std::fflush(file);
    std::fclose(file);
}

std::vector<std::uint8_t> RVVideoFileHandle::readTempFileDataWithOffsetLength(std::uint64_t offset,
                                                                              std::uint64_t length) {
    std::vector<std::uint8_t> out;
    std::FILE* file = std::fopen(tempFilePath().c_str(), "rb");
    if (!file) return out;
    // The offset is cast to a signed type, so a value above INT64_MAX is turned away before it
    // could become negative.
    if (offset <= static_cast<std::uint64_t>(INT64_MAX) && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0) {
        const std::uint64_t size = pf::FileManager::fileSizeAtPath(tempFilePath());
        // The offset is compared first because the unsigned subtraction would wrap past the end.
        // In a file of 1000 bytes, offset 900 with length 200 gives 100, and offset 1000 gives 0.
        const std::uint64_t n = offset >= size ? 0 : std::min(length, size - offset);
        out.resize(static_cast<std::size_t>(n));
        // A short read shrinks the result to the bytes that really came, leaving no zero padding
        // for video data.
        out.resize(std::fread(out.data(), 1, out.size(), file));
    }
    std::fclose(file);
    return out;
}

bool RVVideoFileHandle::removeTempFile() { return pf::FileManager::removeItemAtPath(tempFilePath()); }

// Copies rather than moves, since the player's reads are still answered from the working file. An
// unusable name also answers true, with nothing queued.
bool RVVideoFileHandle::copyTempFileToCacheDirectoryWithSaveFileName(const std::string& name) {
    if (!NSStringVideo::isUsableFileName(name)) return true;
    return videoFileTransfer(tempFilePath(), NSStringVideo::cacheFinishDirectory() + "/" + name, false, nullptr);
}

// The block runs after a successful copy; an unusable name, an existing target or a failed copy
// drops it uncalled.
bool RVVideoFileHandle::copyTempFileToDownloadingDirectoryWithSaveFileNameBlock(const std::string& name,
                                                                               std::function<void()> block) {
    if (!NSStringVideo::isUsableFileName(name)) return true;
    return videoFileTransfer(tempFilePath(), NSStringVideo::downloadingDirectory() + "/" + name, false,
                             std::move(block));
}

bool RVVideoFileHandle::moveFileFromCacheDirectoryToDownloadFinishDirectoryWithSourceFileName(
    const std::string& name, std::function<void()> done) {
    if (!NSStringVideo::isUsableFileName(name)) return true;
    return videoFileTransfer(NSStringVideo::cacheFinishDirectory() + "/" + name,
                             NSStringVideo::downloadFinishDirectory() + "/" + name, true, std::move(done));
}

bool RVVideoFileHandle::moveFileFromDownloadingDirectoryToDownloadFinishDirectoryWithSourceFileName(
    const std::string& name) {
    if (!NSStringVideo::isUsableFileName(name)) return true;
    return videoFileTransfer(NSStringVideo::downloadingDirectory() + "/" + name,
                             NSStringVideo::downloadFinishDirectory() + "/" + name, true, nullptr);
}

std::optional<std::string> RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(const std::string& url) {
    return videoFileIn(NSStringVideo::cacheFinishDirectory(), url);
}

std::optional<std::string> RVVideoFileHandle::fileExistsAtDownloadFinishDirectoryWithURLString(
    const std::string& url) {
    return videoFileIn(NSStringVideo::downloadFinishDirectory(), url);
}

std::optional<std::string> RVVideoFileHandle::fileExistsWithURLString(const std::string& url) {
    if (auto cached = fileExistsAtCacheDirectoryWithURLString(url)) return cached;
    return fileExistsAtDownloadFinishDirectoryWithURLString(url);
}

// Zero stands for a missing file as well as an empty one, so it does not tell them apart.
std::int64_t RVVideoFileHandle::fileSizeAtPath(const std::string& path) {
    if (!pf::FileManager::fileExistsAtPath(path)) return 0;
    return static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(path));
}

bool RVVideoFileHandle::removeFileWithPath(const std::string& path) {
    // After the last block a cancelled download still writes, which would make the file anew.
    FileDownloadTask::afterWritesOfPath(path, [path] {
        // An unfinished download's kept version goes with it.
        DownloadValidator::forget(path);
        // The thumbnail stays when the video was not there or could not be removed.
        if (!pf::FileManager::fileExistsAtPath(path) || !pf::FileManager::removeItemAtPath(path)) return;
        std::string name = pf::FileManager::lastPathComponent(path);
        // Cuts at the first dot: "lesson.v2.mp4" gives "lesson.png". Without a dot, find returns
        // npos and the whole name is kept.
        name = name.substr(0, name.find('.')) + ".png";
        if (NSStringVideo::isUsableFileName(name))
            pf::FileManager::removeItemAtPath(NSStringVideo::thumbnailDirectory() + "/" + name);
    });
    return true;
}

void RVVideoFileHandle::saveThumbnailToDiskWithURLStringSuccessBlock(
    const std::string& urlOrPath, std::function<void(const std::string&)> success) {
    pf::dispatchAsyncGlobal([urlOrPath, success = std::move(success)] {
        std::string error;
        std::shared_ptr<ui::Image> image;
        // An address is read only from the hosts files are fetched from.
        if (urlOrPath.rfind("http", 0) == 0 && !MediaHostRule::isFetchableURL(urlOrPath)) error = "address not allowed";
        else image = pf::mediaThumbnailAtTime(urlOrPath, 0, &error);
        // A refused address and a failed frame read both leave the image null, so both are logged
        // here and the callback is not called.
        if (!image) {
            std::fprintf(stderr, "截取视频图片失败:%s\n", error.c_str());
            return;
        }
        std::string name = NSStringVideo::fileNameWithURLString(urlOrPath);
        // Must stay the same rule as in removeFileWithPath, or removing a video would leave its
        // thumbnail behind.
        name = name.substr(0, name.find('.')) + ".png";
        if (!NSStringVideo::isUsableFileName(name)) return;
        const std::string path = NSStringVideo::thumbnailDirectory() + "/" + name;
        if (!pf::FileManager::writeAtomically(path, image->jpegData(0.2))) return;
        std::fprintf(stderr, "视频缩略图保存成功\n");
        if (success) success(name);
    });
}

}  // namespace kvr
