/*
 * Serves one folder over HTTP, answering a request with an HTML listing or a file download.
 * startWithPort() resolves the folder, draws a new key and freezes both, with header text and
 * observer, in a Served that the request handler shares; later changes to the object reach only
 * the next start. transferServe() checks the key, splits the path, has transferOpen() walk it and
 * branches by what was opened: transferList() for a folder, headers plus the open descriptor for a
 * plain file. Refusals share one 404 answer, apart from the 413 for an oversized file. stop() ends
 * the server and forgets the key.
 */
#include "CoupleBase/FileTransfer/FileTransferWebServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/ContentType.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

// What the server threads read: fixed at each start.
struct FileTransferWebServer::Served {
    std::string root;  // canonical
    std::string key;
    std::string headerText;
    std::function<void(const std::string&)> observer;
};

namespace {

// Works on bytes, which leaves UTF-8 names whole: the bytes of a multi-byte character are 0x80 or
// above and pass unchanged. Both quote marks are replaced, so the result also fits inside an
// attribute value.
std::string transferHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Encodes each name by itself, so that the slashes added here stay separators. Key K with names a
// and b gives /K/a/b for a file and /K/a/b/ for a folder; no names at all give /K/, the top
// folder.
std::string transferLink(const std::string& key, const std::vector<std::string>& segments, bool folder) {
    std::string link = "/" + key + "/";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        link += pf::Text::percentEncode(segments[i]);
        if (i + 1 < segments.size() || folder) link += "/";
    }
    return link;
}

// Steps by 1024: 1023 gives "1023 B", 1536 gives "1.5 KB" and 1048576 gives "1.0 MB".
std::string transferSize(std::uint64_t bytes) {
    char text[32];
    if (bytes < 1024) std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    else if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024);
    else std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1024 / 1024);
    return text;
}

// Joins inode, size and modification time in hex: inode 10, size 255 and a time of 16 s and 0 ns
// give "a-ff-10-0". The quotes belong to the tag, and If-Range is compared with them included.
std::string transferTag(const struct stat& facts) {
    char text[96];
    std::snprintf(text, sizeof text, "\"%llx-%llx-%llx-%lx\"", static_cast<unsigned long long>(facts.st_ino),
                  static_cast<unsigned long long>(facts.st_size), static_cast<unsigned long long>(facts.st_mtim.tv_sec),
                  static_cast<long>(facts.st_mtim.tv_nsec));
    return text;
}

std::string transferHttpDate(std::time_t seconds) {
    // The names of HTTP's date, whatever the device's language.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday % 7], utc.tm_mday,
                  months[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// One answer for a wrong key, a bad path and a missing file, so the reply does not tell which
// check failed.
void transferRefuse(pf::HttpServerResponse& response) {
    response.status = 404;
    response.setBody("没有这个文件", "text/plain; charset=utf-8");
}

// Opens the entry `segments` name below the served folder one step at a time, each step
// relative to the folder opened before it and never through a link: a folder swapped for a
// link after a look at the path cannot lead out of the served folder. A FIFO does not block
// the open; what is not a folder or a plain file is refused by the caller.
int transferOpen(const std::string& root, const std::vector<std::string>& segments) {
    int at = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    for (std::size_t i = 0; at >= 0 && i < segments.size(); ++i) {
        const bool last = i + 1 == segments.size();
        // Only the last name may be something other than a folder: for a/b/c, a and b need
        // O_DIRECTORY, while c may be either.
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (last ? O_NONBLOCK : O_DIRECTORY);
        const int next = ::openat(at, segments[i].c_str(), flags);
        ::close(at);
        // The parent is closed whether or not the step worked; a failure puts -1 here, which ends
        // the loop and is returned. With no segments the root's own descriptor is returned.
        at = next;
    }
    return at;
}

// Lists the folder open at `folderFd` (taken over and closed).
void transferList(const FileTransferWebServer::Served& served, int folderFd, const std::vector<std::string>& segments,
                  pf::HttpServerResponse& response) {
    struct Entry {
        std::string name;
        bool folder;
        std::uint64_t size;
    };
    std::vector<Entry> entries;
    // On success the stream owns the descriptor and closedir() closes it; on failure it must be
    // closed by hand, and the page shows an empty table.
    if (DIR* dir = ::fdopendir(folderFd)) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat facts {};
            // Looks at the entry itself and not at a link's target, so links match neither test
            // below and stay out. An entry that vanished since readdir() is skipped.
            if (::fstatat(::dirfd(dir), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(facts.st_mode)) entries.push_back({name, true, 0});
            else if (S_ISREG(facts.st_mode)) entries.push_back({name, false, static_cast<std::uint64_t>(facts.st_size)});
        }
        ::closedir(dir);
    } else {
        ::close(folderFd);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    std::string shown = "/";
    for (const auto& s : segments) shown += s + "/";
    std::string html =
        "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>文件传输</title>"
        "<style>body{font-family:sans-serif;margin:24px;color:#333}p.tip{color:#888}"
        "table{border-collapse:collapse}td{padding:6px 12px;border-bottom:1px solid #eee}"
        "a{color:#e47f11}</style></head><body>"
        "<p class=\"tip\">" + transferHtml(served.headerText) + "</p><h1 id=\"folder\">" + transferHtml(shown) + "</h1>";
    if (!segments.empty()) {
        // Dropping the last name gives the parent; from a single name that leaves an empty list,
        // whose link is the top folder.
        std::vector<std::string> up(segments.begin(), segments.end() - 1);
        html += "<p><a class=\"up\" href=\"" + transferHtml(transferLink(served.key, up, true)) + "\">上一级</a></p>";
    }
    html += "<table id=\"files\">";
    for (const auto& e : entries) {
        std::vector<std::string> to = segments;
        to.push_back(e.name);
        const std::string link = transferHtml(transferLink(served.key, to, e.folder));
        const std::string name = transferHtml(e.name);
        if (e.folder)
            html += "<tr class=\"entry folder\"><td><a class=\"open\" href=\"" + link + "\">打开</a></td><td class=\"name\">"
                    "<a href=\"" + link + "\">" + name + "/</a></td><td></td></tr>";
        else
            html += "<tr class=\"entry file\"><td><a class=\"download\" href=\"" + link + "\" download=\"" + name +
                    "\">下载</a></td><td class=\"name\">" + name + "</td><td class=\"size\">" + transferSize(e.size) +
                    "</td></tr>";
    }
    html += "</table></body></html>";
    response.setBody(std::move(html), "text/html; charset=utf-8");
}

void transferServe(const FileTransferWebServer::Served& served, const pf::HttpServerRequest& request,
                   pf::HttpServerResponse& response) {
    response.headers.set("Cache-Control", "no-store");
    // The key is part of the address; this keeps the browser from passing it on in a Referer
    // header.
    response.headers.set("Referrer-Policy", "no-referrer");
    response.headers.set("X-Content-Type-Options", "nosniff");
    response.headers.set("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    const std::string prefix = "/" + served.key + "/";
    if (request.path.compare(0, prefix.size(), prefix) != 0) return transferRefuse(response);
    std::vector<std::string> segments;
    const std::string rest = request.path.substr(prefix.size());
    std::size_t from = 0;
    // Cuts the rest at each slash: a/b/ yields a, b and then an empty piece at the end, which is
    // accepted, while a//b has its empty piece in the middle and is refused. An empty rest leaves
    // no segments and so means the served folder itself.
    while (from <= rest.size()) {
        const std::size_t slash = std::min(rest.find('/', from), rest.size());
        const std::string segment = rest.substr(from, slash - from);
        from = slash + 1;
        if (segment.empty()) {
            if (slash == rest.size()) break;  // a folder's trailing "/"
            return transferRefuse(response);
        }
        // Names go to openat() as C strings, so a NUL would open a shorter name than the one
        // checked here.
        if (segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos)
            return transferRefuse(response);
        segments.push_back(segment);
    }
    std::string path = served.root;
    for (const auto& segment : segments) path += "/" + segment;
    // Opened once: the tag, the size and the type below are of the very file that is sent,
    // even when the path is given another file meanwhile.
    auto file = pf::HttpServerOpenFile::adopt(transferOpen(served.root, segments));
    struct stat facts {};
    if (!file || ::fstat(file->descriptor(), &facts) != 0) return transferRefuse(response);
    if (S_ISDIR(facts.st_mode)) {
        // transferList() closes the descriptor it is given while `file` keeps its own, hence the
        // duplicate.
        const int folder = ::dup(file->descriptor());
        if (folder < 0) return transferRefuse(response);
        return transferList(served, folder, segments, response);
    }
    if (!S_ISREG(facts.st_mode)) return transferRefuse(response);
    // Exactly 1073741824 bytes still passes; one more is answered with 413.
    if (static_cast<std::uint64_t>(facts.st_size) > FileTransferWebServer::kMaxFileBytes) {
        response.status = 413;
        response.setBody("文件过大", "text/plain; charset=utf-8");
        return;
    }
    // The first bytes tell the type; the body itself is read from the file as it is sent.
    char head[512];
    const ssize_t got = ::pread(file->descriptor(), head, sizeof head, 0);
    if (got < 0) return transferRefuse(response);
    const auto headBytes = static_cast<std::size_t>(got);
    // A strong tag per version of the file (where it lies, its size and its time to the
    // nanosecond), so that a browser resumes a cut download only of the same bytes.
    const std::string etag = transferTag(facts);
    const std::string modified = transferHttpDate(facts.st_mtim.tv_sec);
    response.headers.set("ETag", etag);
    response.headers.set("Last-Modified", modified);
    response.headers.set("Accept-Ranges", "bytes");
    if (const std::string ifRange = request.header("If-Range"); !ifRange.empty()) {
        // A date names one version only when the file did not change within its second.
        const bool dateHolds = ifRange == modified && facts.st_mtim.tv_sec < ::time(nullptr) - 1;
        // A stale validator makes the answer the whole file, so that old and new bytes are not
        // joined. The date counts only from two seconds back: at time 100 a change at 98 holds,
        // one at 99 does not.
        if (ifRange != etag && !dateHolds) response.ignoreRange = true;
    }
    // There is a last name here: without segments the opened entry is the root folder, which was
    // listed above.
    const std::string name = segments.back();
    response.headers.set("Content-Disposition",
                         "attachment; filename*=UTF-8''" + pf::Text::percentEncode(name));
    // Each file with its own type, so the browser offers a picture as a picture.
    response.contentType = pf::ContentType::ofBytes(std::string_view(head, headBytes));
    response.bodyFile = std::move(file);
    // Reports when the answer is set up, not when it has arrived, and once per request, so a
    // download resumed in parts is reported more than once.
    if (request.method != "HEAD" && served.observer) served.observer(path);
}

}  // namespace

std::shared_ptr<FileTransferWebServer> FileTransferWebServer::create(const std::string& folder) {
    return std::shared_ptr<FileTransferWebServer>(new FileTransferWebServer(folder));
}

FileTransferWebServer::~FileTransferWebServer() { stop(); }

bool FileTransferWebServer::startWithPort(int port, std::string* error) {
    if (isRunning()) return true;
    std::error_code ec;
    // Fails for a missing folder. Resolving links also matters later: transferOpen() opens the
    // root with O_NOFOLLOW and would fail if its last part were a link.
    const auto root = std::filesystem::canonical(folder_, ec);
    if (ec || !std::filesystem::is_directory(root, ec)) {
        if (error) *error = "no folder to offer";
        return false;
    }
    const auto random = pf::Crypto::randomBytes(16);
    if (!random) {
        if (error) *error = "no randomness";
        return false;
    }
    // The handler shares this copy, so setters called while the server runs do not touch what its
    // threads read.
    auto served = std::make_shared<Served>();
    served->root = root.string();
    served->key = pf::Hex::encode(*random);
    served->headerText = headerText_;
    served->observer = downloadObserver_;
    auto server = pf::HttpServer::create();
    server->get("/.*", [served](const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
        transferServe(*served, request, response);
    });
    const std::string host = pf::Config::shared().string("fileTransfer.host", "0.0.0.0");
    if (!server->start(port, host, error)) return false;
    // Assigned only once listening has succeeded, so a failed start publishes no new key.
    server_ = std::move(server);
    key_ = served->key;
    return true;
}

// Works without a server as well, so the destructor can call it after an explicit stop. Clearing
// the key empties pathPrefix().
void FileTransferWebServer::stop() {
    if (server_) server_->stop();
    server_.reset();
    key_.clear();
}

bool FileTransferWebServer::isRunning() const { return server_ && server_->isRunning(); }

int FileTransferWebServer::port() const { return server_ ? server_->port() : 0; }

}  // namespace kvr
