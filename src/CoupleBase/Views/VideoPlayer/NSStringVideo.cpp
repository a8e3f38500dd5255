#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Url.h"

#include <cctype>

namespace kvr {

std::string NSStringVideo::createDirectoryWithName(const std::string& name) {
    const std::string path = pf::FileManager::appendingPathComponent(pf::AppFolders::caches(), name);
    if (!pf::FileManager::isDirectoryAtPath(path)) pf::FileManager::createDirectoryAtPath(path, true);
    return path;
}

std::string NSStringVideo::downloadingDirectory() { return createDirectoryWithName("VideoDownloading"); }
std::string NSStringVideo::downloadFinishDirectory() { return createDirectoryWithName("VideoDownloadFinish"); }
std::string NSStringVideo::cacheFinishDirectory() { return createDirectoryWithName("VideoCaches"); }
std::string NSStringVideo::thumbnailDirectory() { return createDirectoryWithName("VideoThumbnail"); }

std::string NSStringVideo::tempFilePath() {
    return pf::FileManager::appendingPathComponent(pf::AppFolders::temporary(), "VideoTemp.mp4");
}

std::string NSStringVideo::fileNameWithURLString(const std::string& url) {
    const auto slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool NSStringVideo::isUsableFileName(const std::string& name) { return pf::FileManager::isSafeFileName(name); }

std::string NSURLVideo::withScheme(const std::string& url, const std::string& scheme) {
    auto parsed = pf::Url::parse(url);
    if (!parsed || parsed->host.empty()) return {};
    std::string out = scheme + "://";
    if (!parsed->user.empty()) out += parsed->user + "@";
    out += parsed->host;
    if (parsed->port > 0) out += ":" + std::to_string(parsed->port);
    out += parsed->path;
    if (!parsed->query.empty()) out += "?" + parsed->query;
    return out;
}

namespace {
// The scheme of an address, lower-cased; "" when there is none.
std::string videoSchemeOf(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}
}  // namespace

// The player's own scheme keeps whether the video came over TLS, so the bytes are asked for
// the way the address gave them: an https video is never fetched in clear text.
std::string NSURLVideo::customSchemeURL(const std::string& url) {
    const std::string scheme = videoSchemeOf(url);
    return withScheme(url, scheme == "https" || scheme == "streamings" ? "streamings" : "streaming");
}
std::string NSURLVideo::originalSchemeURL(const std::string& url) {
    const std::string scheme = videoSchemeOf(url);
    return withScheme(url, scheme == "https" || scheme == "streamings" ? "https" : "http");
}

}  // namespace kvr
