#include "CoupleBase/Views/FileDownload/DownloadValidator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {
constexpr std::size_t kMaxValidatorBytes = 256;

bool isHeaderValue(const std::string& text) {
    if (text.empty() || text.size() > kMaxValidatorBytes) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

std::string DownloadValidator::pathFor(const std::string& partialPath) {
    if (partialPath.empty()) return "";
    return pf::FileManager::parentPath(partialPath) + "/." + pf::FileManager::lastPathComponent(partialPath) +
           ".validator";
}

std::string DownloadValidator::load(const std::string& partialPath) {
    const std::string path = pathFor(partialPath);
    if (path.empty()) return "";
    // Only a plain file of its own: a link is not followed, and a pipe or a device under the
    // name must not hold the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat facts {};
    std::string text;
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) &&
        facts.st_size <= static_cast<off_t>(kMaxValidatorBytes)) {
        char buffer[kMaxValidatorBytes + 1];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return isHeaderValue(text) ? text : std::string();
}

bool DownloadValidator::save(const std::string& partialPath, const std::string& validator) {
    const std::string path = pathFor(partialPath);
    if (path.empty()) return false;
    // Whatever stood under the name goes first; the new file is made afresh, never written
    // through a link.
    forget(partialPath);
    if (!isHeaderValue(validator)) return validator.empty();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, validator.data(), validator.size()) == static_cast<ssize_t>(validator.size());
    return ::close(fd) == 0 && written;
}

void DownloadValidator::forget(const std::string& partialPath) {
    const std::string path = pathFor(partialPath);
    std::error_code ec;
    // A link is removed itself, dangling or not.
    if (!path.empty() && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
        pf::FileManager::removeItemAtPath(path);
}

}  // namespace kvr
