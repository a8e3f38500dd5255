#include "CoupleBase/Views/FileDownload/DownloadValidator.h"

#include <vector>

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
    if (path.empty() || pf::FileManager::fileSizeAtPath(path) > kMaxValidatorBytes) return "";
    auto bytes = pf::FileManager::contentsAtPath(path);
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    return isHeaderValue(text) ? text : std::string();
}

bool DownloadValidator::save(const std::string& partialPath, const std::string& validator) {
    const std::string path = pathFor(partialPath);
    if (path.empty()) return false;
    if (!isHeaderValue(validator)) {
        forget(partialPath);
        return validator.empty();
    }
    return pf::FileManager::createFileAtPath(path, std::vector<std::uint8_t>(validator.begin(), validator.end()));
}

void DownloadValidator::forget(const std::string& partialPath) {
    const std::string path = pathFor(partialPath);
    if (!path.empty() && pf::FileManager::fileExistsAtPath(path)) pf::FileManager::removeItemAtPath(path);
}

}  // namespace kvr
