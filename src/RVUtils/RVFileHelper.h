#pragma once
// The app's standard folders and the file chores the rest of the system shares:
// existence, creation, removal, listing, whole-file and appending writes, sizes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

struct RVFileHelper {
    static std::string documentPath();
    static std::string tempPath();
    static std::string cachePath();

    static bool isExistsFile(const std::string& path);
    static bool isExistsFolder(const std::string& path);
    static bool CreateFolderWithPath(const std::string& path);
    static bool createFile(const std::string& path);
    static bool DeleteFolderWithPath(const std::string& path);
    static bool DeleteFile(const std::string& path);
    // Direct entries without ".DS_Store" files; none when not an existing folder.
    static std::optional<std::vector<std::string>> GetFileNamesByFolderPath(const std::string& path);
    static std::string createCachePathWithFolderName(const std::string& folderName);

    // `data` nullptr stands for absent data (false, nothing touched).
    static bool saveDataToDiskWithFullFilePathFileData(const std::string& path, const std::vector<std::uint8_t>* data);
    static bool saveDataToDiskWithFullFilePathFileData(const std::string& path, const std::vector<std::uint8_t>& data) {
        return saveDataToDiskWithFullFilePathFileData(path, &data);
    }
    static bool appendDataToFileFileData(const std::string& path, const std::vector<std::uint8_t>* data);
    static bool appendDataToFileFileData(const std::string& path, const std::vector<std::uint8_t>& data) {
        return appendDataToFileFileData(path, &data);
    }

    static std::uint64_t getFileSizeWithPath(const std::string& path);
    static std::uint64_t getFileSizeWithPathByC(const std::string& path);
    static std::uint64_t getFolderSizeWithPath(const std::string& path);
    static std::uint64_t getFolderSizeWithFullPathByC(const std::string& path);
    static std::uint64_t getFolderSizeWithPathByC(const char* path);
};

}  // namespace kvr
