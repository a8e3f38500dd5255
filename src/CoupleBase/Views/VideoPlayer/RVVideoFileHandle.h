#pragma once
// The stored files of course videos: the streaming cache's working file, copies and moves
// between the folders, existence and size, and thumbnails. Operations that answer true at
// once do their work on the global queue and only log a failure.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class RVVideoFileHandle {
public:
    static std::string tempFilePath();
    static bool createTempFile();
    static void writeTempFileData(const std::vector<std::uint8_t>& data);
    static std::vector<std::uint8_t> readTempFileDataWithOffsetLength(std::uint64_t offset, std::uint64_t length);
    static bool removeTempFile();
    static bool copyTempFileToCacheDirectoryWithSaveFileName(const std::string& name);
    static bool copyTempFileToDownloadingDirectoryWithSaveFileNameBlock(const std::string& name,
                                                                        std::function<void()> block);
    static bool moveFileFromCacheDirectoryToDownloadFinishDirectoryWithSourceFileName(const std::string& name,
                                                                                      std::function<void()> done = nullptr);
    static bool moveFileFromDownloadingDirectoryToDownloadFinishDirectoryWithSourceFileName(const std::string& name);
    static std::optional<std::string> fileExistsAtCacheDirectoryWithURLString(const std::string& url);
    static std::optional<std::string> fileExistsAtDownloadFinishDirectoryWithURLString(const std::string& url);
    // The cache copy first, then the finished download.
    static std::optional<std::string> fileExistsWithURLString(const std::string& url);
    static std::int64_t fileSizeAtPath(const std::string& path);
    // On the global queue: the file (with the version an unfinished download kept beside
    // it), then (when that worked) its thumbnail.
    static bool removeFileWithPath(const std::string& path);
    // The frame at 0 of the video (an http address or a file) as JPEG of quality 0.2 in
    // "VideoThumbnail"/<name up to its first "."> + ".png"; the callback (global queue) gets that name.
    static void saveThumbnailToDiskWithURLStringSuccessBlock(const std::string& urlOrPath,
                                                             std::function<void(const std::string&)> success);
};

}  // namespace kvr
