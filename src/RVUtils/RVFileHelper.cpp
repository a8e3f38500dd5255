#include "RVUtils/RVFileHelper.h"

#include <cstdio>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr {

using pf::FileManager;

std::string RVFileHelper::documentPath() { return pf::AppFolders::documents(); }
std::string RVFileHelper::tempPath() { return pf::AppFolders::temporary(); }
std::string RVFileHelper::cachePath() { return pf::AppFolders::caches(); }

bool RVFileHelper::isExistsFile(const std::string& path) { return FileManager::fileExistsAtPath(path); }

bool RVFileHelper::isExistsFolder(const std::string& path) { return FileManager::isDirectoryAtPath(path); }

bool RVFileHelper::CreateFolderWithPath(const std::string& path) {
    return FileManager::createDirectoryAtPath(path, true);
}

bool RVFileHelper::createFile(const std::string& path) {
    if (isExistsFile(path)) return true;
    bool ok = FileManager::createFileAtPath(path);
    if (ok) {
        std::fprintf(stderr, "%s[行号:%d] 文件创建成功: %s\n", __func__, __LINE__, path.c_str());
    } else {
        std::fprintf(stderr, "%s[行号:%d] 文件创建失败\n", __func__, __LINE__);
    }
    return ok;
}

bool RVFileHelper::DeleteFolderWithPath(const std::string& path) { return FileManager::removeItemAtPath(path); }

bool RVFileHelper::DeleteFile(const std::string& path) { return FileManager::removeItemAtPath(path); }

std::optional<std::vector<std::string>> RVFileHelper::GetFileNamesByFolderPath(const std::string& path) {
    if (!isExistsFolder(path)) return std::nullopt;
    auto names = FileManager::contentsOfDirectoryAtPath(path);
    if (!names) return std::nullopt;
    static const std::string kFinderFile = ".DS_Store";
    std::vector<std::string> out;
    for (auto& n : *names) {
        bool finder = n.size() >= kFinderFile.size() &&
                      n.compare(n.size() - kFinderFile.size(), kFinderFile.size(), kFinderFile) == 0;
        if (!finder) out.push_back(std::move(n));
    }
    return out;
}

std::string RVFileHelper::createCachePathWithFolderName(const std::string& folderName) {
    std::string path = cachePath() + "/" + folderName;
    if (!isExistsFile(path)) {
        std::string error;
        if (!FileManager::createDirectoryAtPath(path, false, &error)) {
            std::fprintf(stderr, "%s[行号:%d] error:%s\n", __func__, __LINE__, error.c_str());
        }
    }
    return path;
}

bool RVFileHelper::saveDataToDiskWithFullFilePathFileData(const std::string& path,
                                                          const std::vector<std::uint8_t>* data) {
    if (path.empty() || !data) return false;
    CreateFolderWithPath(FileManager::parentPath(path));
    return FileManager::writeAtomically(path, *data);
}

bool RVFileHelper::appendDataToFileFileData(const std::string& path, const std::vector<std::uint8_t>* data) {
    if (path.empty() || !data) return false;
    std::string folder = FileManager::parentPath(path);
    if (!folder.empty() && !CreateFolderWithPath(folder)) return false;
    if (!createFile(path)) return false;
    return FileManager::appendToFile(path, *data);
}

std::uint64_t RVFileHelper::getFileSizeWithPath(const std::string& path) { return FileManager::fileSizeAtPath(path); }

std::uint64_t RVFileHelper::getFileSizeWithPathByC(const std::string& path) {
    return FileManager::itemSizeAtPath(path);
}

std::uint64_t RVFileHelper::getFolderSizeWithPath(const std::string& path) {
    if (!isExistsFile(path)) return 0;
    auto subpaths = FileManager::subpathsOfDirectoryAtPath(path);
    if (!subpaths) return 0;
    std::uint64_t total = 0;
    for (const auto& sub : *subpaths) total += getFileSizeWithPathByC(FileManager::appendingPathComponent(path, sub));
    return total;
}

std::uint64_t RVFileHelper::getFolderSizeWithFullPathByC(const std::string& path) {
    return getFolderSizeWithPathByC(path.c_str());
}

std::uint64_t RVFileHelper::getFolderSizeWithPathByC(const char* path) {
    if (!path) return 0;
    return FileManager::folderSizeAtPath(path);
}

}  // namespace kvr
