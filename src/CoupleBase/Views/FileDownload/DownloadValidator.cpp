/*
 * Keeps one ResourceVersion per partial file as three newline-ended lines in a hidden file beside
 * it. save() writes the form that parse() reads back for load(), so the two must change together.
 * A kept file that is absent, oversized or malformed loads as a version that names nothing.
 */
#include "CoupleBase/Views/FileDownload/DownloadValidator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {
// Two values of 256 bytes with their newlines, plus 24 for the length line (19 digits at most),
// make 538 bytes.
constexpr std::size_t kMaxValueBytes = 256;
// Three lines: the tag, the date, the length.
constexpr std::size_t kMaxValidatorBytes = 2 * (kMaxValueBytes + 1) + 24;

// Empty text passes, so a missing tag or date is kept as an empty line. A newline is refused with
// the other control bytes, since it would shift the lines after it.
bool isHeaderValue(const std::string& text) {
    if (text.size() > kMaxValueBytes) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<pf::ResourceVersion> parse(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Only newline-ended pieces count; an unended tail leaves from short of the size, so a
    // half-written file is refused below.
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    if (lines.size() != 3 || from != text.size() || !isHeaderValue(lines[0]) || !isHeaderValue(lines[1]))
        return std::nullopt;
    pf::ResourceVersion version;
    version.etag = lines[0];
    version.lastModified = lines[1];
    const std::string& length = lines[2];
    // "-1" leaves the default length. Otherwise digits must fill the line: "12x" stops at x and
    // "-5" is below zero, so both are refused.
    if (length != "-1") {
        std::int64_t value = -1;
        auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), value);
        if (length.empty() || ec != std::errc() || end != length.data() + length.size() || value < 0) return std::nullopt;
        version.length = value;
    }
    return version;
}
}  // namespace

std::string DownloadValidator::pathFor(const std::string& partialPath) {
    if (partialPath.empty()) return "";
    return pf::FileManager::parentPath(partialPath) + "/." + pf::FileManager::lastPathComponent(partialPath) +
           ".validator";
}

pf::ResourceVersion DownloadValidator::load(const std::string& partialPath) {
    const std::string path = pathFor(partialPath);
    if (path.empty()) return {};
    // Only a plain file of its own: a link is not followed, and a pipe or a device under the
    // name must not hold the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat facts {};
    std::string text;
    // Checked on the open descriptor, so the file judged is the one read. A skipped or failed read
    // leaves text empty, which parse() refuses.
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) &&
        facts.st_size <= static_cast<off_t>(kMaxValidatorBytes)) {
        char buffer[kMaxValidatorBytes + 1];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parse(text).value_or(pf::ResourceVersion{});
}

bool DownloadValidator::save(const std::string& partialPath, const pf::ResourceVersion& version) {
    const std::string path = pathFor(partialPath);
    if (path.empty()) return false;
    // Whatever stood under the name goes first; the new file is made afresh, never written
    // through a link.
    forget(partialPath);
    if (!version.named()) return true;
    if (!isHeaderValue(version.etag) || !isHeaderValue(version.lastModified)) return false;
    // Any negative length becomes -1, the only one parse() accepts.
    const std::string validator =
        version.etag + "\n" + version.lastModified + "\n" + std::to_string(std::max<std::int64_t>(version.length, -1)) + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, validator.data(), validator.size()) == static_cast<ssize_t>(validator.size());
    // close() stands first so that the descriptor is released after a short write too.
    return ::close(fd) == 0 && written;
}

void DownloadValidator::forget(const std::string& partialPath) {
    const std::string path = pathFor(partialPath);
    // With an error code the status call does not throw; an unreadable status still leads to
    // removal.
    std::error_code ec;
    // A link is removed itself, dangling or not.
    if (!path.empty() && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
        pf::FileManager::removeItemAtPath(path);
}

}  // namespace kvr
