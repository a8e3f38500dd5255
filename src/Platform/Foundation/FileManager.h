#pragma once
// Files and folders: existence, creation, removal, moves, copies, sizes, attributes and
// listings. Paths are UTF-8 texts of any length. Failures come back as false / none /
// 0 (with the reason in `error` where asked), never as exceptions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace pf {

enum class FileType { None, Regular, Directory, SymbolicLink, Other };

struct FileAttributes {
    FileType type = FileType::None;
    std::uint64_t size = 0;          // bytes of the item itself (a link's own size)
    unsigned permissions = 0;        // mode bits, e.g. 0600
    Date modificationDate;
};

class FileManager {
public:
    // Something (file, folder, or a link to one) exists at the path. False for "".
    static bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr);
    static bool isDirectoryAtPath(const std::string& path);

    // Creates the folder (and the missing folders above it when asked). An existing
    // folder counts as success; an existing file there does not.
    static bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                      std::string* error = nullptr);
    // Creates (or truncates) a file holding `contents`; the folder above must exist.
    static bool createFileAtPath(const std::string& path, const std::vector<std::uint8_t>& contents = {},
                                 std::string* error = nullptr);
    // Removes a file, a link, or a folder with everything in it.
    static bool removeItemAtPath(const std::string& path, std::string* error = nullptr);
    // Fails when something exists at `to`.
    static bool moveItemAtPath(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool copyItemAtPath(const std::string& from, const std::string& to, std::string* error = nullptr);

    static std::optional<std::vector<std::uint8_t>> contentsAtPath(const std::string& path);
    // Writes to a temporary file beside the target and renames it over the target, so a
    // reader never sees half a file. `mode` (e.g. 0600) is applied before the rename;
    // -1 keeps the default.
    static bool writeAtomically(const std::string& path, const std::vector<std::uint8_t>& data, int mode = -1,
                                std::string* error = nullptr);
    // Appends at the end of an existing file. A write that fails part way (a full disk)
    // takes its part back: the file then ends where it ended before.
    static bool appendToFile(const std::string& path, const std::vector<std::uint8_t>& data,
                             std::string* error = nullptr);

    // Whether a name is one of writeAtomically's temporary files (".kvr-tmp-XXXXXX").
    static bool isTemporaryFileName(const std::string& name);
    // Removes the temporary files a killed writeAtomically left in the folder (plain files
    // of that name pattern only, not below it); how many were removed. One whose write is
    // under way, in this process or another, is locked and stays. For a store's own folder
    // when it opens.
    static std::size_t removeStaleTemporaryFiles(const std::string& folder);

    // Names of the direct entries, in the file system's order; none when the path is
    // not a readable folder.
    static std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                             std::string* error = nullptr);
    // Every path below the folder at every depth, relative to it; none when it is not a
    // readable folder.
    static std::optional<std::vector<std::string>> subpathsOfDirectoryAtPath(const std::string& path);

    // Attributes of the item itself (a link is not followed); none when nothing is there.
    static std::optional<FileAttributes> attributesOfItemAtPath(const std::string& path);
    // Size of the item (links followed); 0 when nothing is there.
    static std::uint64_t fileSizeAtPath(const std::string& path);
    // Size of the item itself by lstat; 0 when the call fails.
    static std::uint64_t itemSizeAtPath(const std::string& path);
    // Sum of lstat sizes of everything below the folder (sub-folder entries included,
    // links not followed), each folder read once; 0 when it cannot be opened.
    static std::uint64_t folderSizeAtPath(const std::string& path);

    // The path's last component / everything before it ("" when none).
    static std::string lastPathComponent(const std::string& path);
    static std::string parentPath(const std::string& path);
    // a + "/" + b without doubling the slash.
    static std::string appendingPathComponent(const std::string& path, const std::string& component);
    // Whether a name from outside (a lesson id, a server's file name) may become one path
    // component: not empty, not ".", and no "/", "\\", ".." or NUL.
    static bool isSafeFileName(const std::string& name);
};

}  // namespace pf
