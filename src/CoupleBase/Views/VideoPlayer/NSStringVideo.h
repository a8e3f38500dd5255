#pragma once
// The course-video folders in Caches, the streaming cache's working file, a video's local
// file name, and the streaming player's address scheme.

#include <string>

namespace kvr {

class NSStringVideo {
public:
    // Each folder is made when missing; its path comes back either way.
    static std::string downloadingDirectory();     // "VideoDownloading"
    static std::string downloadFinishDirectory();  // "VideoDownloadFinish"
    static std::string cacheFinishDirectory();     // "VideoCaches"
    static std::string thumbnailDirectory();       // "VideoThumbnail"
    // "VideoTemp.mp4" in the temporary folder (not made).
    static std::string tempFilePath();
    static std::string createDirectoryWithName(const std::string& name);
    // The text after the address's last "/", unchanged ("/v/abc.mp4?t=1" gives "abc.mp4?t=1").
    static std::string fileNameWithURLString(const std::string& url);
    // Whether that name may name a file in the folders ("", ".", ".." may not).
    static bool isUsableFileName(const std::string& name);
};

class NSURLVideo {
public:
    // The player's own address of a video: "streaming" for http, "streamings" for https.
    // The address to fetch: "https" for an https or "streamings" address, else "http".
    // Both "" when it is no address.
    static std::string customSchemeURL(const std::string& url);
    static std::string originalSchemeURL(const std::string& url);
    static std::string withScheme(const std::string& url, const std::string& scheme);
};

}  // namespace kvr
