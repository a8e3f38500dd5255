/*
 * Wraps POSIX calls and std::filesystem in static functions that hold no state between calls.
 * Failures are turned into return values, with the reason written to `error` where the caller gave
 * one. Plain writes share one loop that deals with short writes, and writeAtomically adds a locked
 * temporary file, a sync and a rename. The same lock is what removeStaleTemporaryFiles tests to
 * tell an abandoned temporary file from one in use, so the two must keep agreeing on the name
 * pattern and on flock. The path helpers at the end work on text alone and never touch the disk.
 */
#include "Platform/Foundation/FileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pf {
namespace {

namespace fs = std::filesystem;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Must come straight after the failing call: a close or unlink in between could replace errno and
// report the wrong reason.
void setErrno(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked. If 4 of 10 are taken, the next round starts at byte 4
// with 6 left. A signal before any byte was written only causes another try, and empty data
// succeeds without a call.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Adds the entries below the folder, not the folder's own entry. A 100-byte file beside a
// subfolder whose entry is 4096 bytes and which holds a 50-byte file gives 4246. Links count with
// their own size and are not entered, so a link cycle cannot trap the walk.
std::uint64_t walkFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const bool hasSlash = !folder.empty() && folder.back() == '/';
    std::uint64_t total = 0;
    std::vector<std::string> subfolders;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        std::string path = folder;
        if (!hasSlash) path += '/';
        path += name;
        struct stat st {};
        // An entry can vanish between readdir and lstat; it is left out and the sum goes on.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            total += static_cast<std::uint64_t>(st.st_size);
            subfolders.push_back(std::move(path));
        } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
            total += static_cast<std::uint64_t>(st.st_size);
        }
    }
    // Close before descending so deep trees do not hold one descriptor per level.
    ::closedir(dir);
    for (const auto& sub : subfolders) total += walkFolder(sub);
    return total;
}

}  // namespace

bool FileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) {
    // Set first, so the caller's flag is defined on every failing path as well.
    if (isDirectory) *isDirectory = false;
    if (path.empty()) return false;
    struct stat st {};
    // stat follows links, so a link whose target is missing counts as not existing here, unlike in
    // the lstat tests of the move and copy functions.
    if (::stat(path.c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool FileManager::isDirectoryAtPath(const std::string& path) {
    bool dir = false;
    return fileExistsAtPath(path, &dir) && dir;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                        std::string* error) {
    if (path.empty()) {
        setError(error, "empty path");
        return false;
    }
    std::error_code ec;
    if (withIntermediateDirectories) {
        fs::create_directories(path, ec);
    } else {
        fs::create_directory(path, ec);
    }
    // The outcome is judged by what is at the path now, not by `ec`. A folder that was already
    // there, or that another process made in the meantime, is therefore a success.
    if (isDirectoryAtPath(path)) return true;
    setError(error, ec ? ec.message() : std::string("a file exists at the path"));
    return false;
}

// Opens with `flags`, writes every byte, and reports the first failing step.
static bool writeWithFlags(const std::string& path, const std::vector<std::uint8_t>& data, int flags, std::string* error) {
    if (path.empty()) {
        setError(error, "empty path");
        return false;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        setErrno(error, "open");
        return false;
    }
    bool ok = writeAll(fd, data.data(), data.size());
    if (!ok) setErrno(error, "write");
    // close can be the first call to report a delayed write error, so it counts as a failure.
    // After a failed write its result is ignored, which keeps the first reason in `error`.
    if (::close(fd) != 0 && ok) {
        setErrno(error, "close");
        ok = false;
    }
    return ok;
}

bool FileManager::createFileAtPath(const std::string& path, const std::vector<std::uint8_t>& contents,
                                   std::string* error) {
    // O_TRUNC empties an existing file before the new bytes arrive, so a reader may see it part
    // filled; writeAtomically is the way around that.
    return writeWithFlags(path, contents, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, error);
}

bool FileManager::removeItemAtPath(const std::string& path, std::string* error) {
    if (path.empty()) {
        setError(error, "empty path");
        return false;
    }
    std::error_code ec;
    auto removed = fs::remove_all(path, ec);
    if (ec) {
        setError(error, ec.message());
        return false;
    }
    // remove_all treats a missing path as success with a count of 0; here that becomes a failure.
    if (removed == 0) {
        setError(error, "no such file or folder");
        return false;
    }
    return true;
}

bool FileManager::moveItemAtPath(const std::string& from, const std::string& to, std::string* error) {
    if (from.empty() || to.empty()) {
        setError(error, "empty path");
        return false;
    }
    struct stat st {};
    // rename would silently replace an existing file, so the destination is tested first. lstat
    // also finds a link with a missing target.
    if (::lstat(to.c_str(), &st) == 0) {
        setError(error, "an item exists at the destination");
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) {
        setError(error, ec.message());
        return false;
    }
    // Across file systems: copy, then remove the source.
    if (!copyItemAtPath(from, to, error)) return false;
    // The source goes only after a complete copy. If this removal fails the result is false,
    // although the copy is already at `to`.
    return removeItemAtPath(from, error);
}

bool FileManager::copyItemAtPath(const std::string& from, const std::string& to, std::string* error) {
    if (from.empty() || to.empty()) {
        setError(error, "empty path");
        return false;
    }
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        setError(error, "an item exists at the destination");
        return false;
    }
    std::error_code ec;
    // copy_symlinks recreates links as links; without it their targets' contents would be copied.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        setError(error, ec.message());
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> FileManager::contentsAtPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX systems, so folders are turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // The size is only a hint for the reservation. Reading goes on until read returns 0, so a file
    // that grows meanwhile, or reports size 0 yet has content, is still read to its end.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

bool FileManager::writeAtomically(const std::string& path, const std::vector<std::uint8_t>& data, int mode,
                                  std::string* error) {
    if (path.empty()) {
        setError(error, "empty path");
        return false;
    }
    // A short name beside the target: a long file name plus a suffix could pass the
    // file system's name limit.
    std::string folder = parentPath(path);
    std::string temp;
    int fd = -1;
    // The temporary file is locked while it is written: a store opening in the same folder
    // (another process of the same home) removes only the unlocked ones a killed write
    // left. One it removed between the creation and the lock is made again (a store that
    // opens takes it in that instant only; many tries make a lost write all but impossible).
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        // Rebuilt on every try, because mkstemp replaces the X characters in place and needs them
        // fresh. Staying in the target's folder keeps the later rename within one file system; a
        // bare file name has an empty parent and uses ".".
        temp = (folder.empty() ? std::string(".") : folder) + "/.kvr-tmp-XXXXXX";
        fd = ::mkstemp(temp.data());
        if (fd < 0) break;
        // A link count of 0 means the file was unlinked before the lock was gained. The lock would
        // then protect a file without a name, which could not be renamed.
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) break;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        setErrno(error, "mkstemp");
        return false;
    }
    // mkstemp creates the file with mode 0600, so the final mode has to be chosen. An explicit
    // `mode` wins, then the bits of the file being replaced, then 0644. Replacing a 0600 file with
    // mode -1 thus keeps it at 0600.
    mode_t finalMode = 0644;
    if (mode >= 0) {
        finalMode = static_cast<mode_t>(mode);
    } else {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) finalMode = st.st_mode & 07777;
    }
    bool ok = writeAll(fd, data.data(), data.size());
    if (!ok) setErrno(error, "write");
    if (ok && ::fchmod(fd, finalMode) != 0) {
        setErrno(error, "fchmod");
        ok = false;
    }
    // Syncing before the rename keeps a crash from leaving the target's name on data that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        setErrno(error, "fsync");
        ok = false;
    }
    // Renamed while still locked; the data is synced, so the close can lose nothing.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        setErrno(error, "rename");
        ok = false;
    }
    // Removed while the lock is still held, and only if the rename did not take place; the old
    // target is then untouched.
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    return ok;
}

bool FileManager::appendToFile(const std::string& path, const std::vector<std::uint8_t>& data, std::string* error) {
    if (path.empty()) {
        setError(error, "empty path");
        return false;
    }
    // Without O_CREAT a missing file is an error. O_APPEND makes each write go to the current end
    // of the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        setErrno(error, "open");
        return false;
    }
    // The size before the write is the point to return to. If the file had 100 bytes and only 30
    // of 50 new ones fit, it is cut back to 100.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setErrno(error, "fstat");
        ::close(fd);
        return false;
    }
    bool ok = writeAll(fd, data.data(), data.size());
    if (!ok) {
        setErrno(error, "write");
        // A full disk may take part of the data: give that part back, so the file ends
        // where it ended before and the next append starts at a whole record.
        if (S_ISREG(st.st_mode)) (void)::ftruncate(fd, st.st_size);
    }
    if (::close(fd) != 0 && ok) {
        setErrno(error, "close");
        ok = false;
    }
    return ok;
}

bool FileManager::isTemporaryFileName(const std::string& name) {
    static const std::string prefix = ".kvr-tmp-";
    // The prefix has 9 characters and mkstemp fills in 6, so only names of exactly 15 pass, such
    // as ".kvr-tmp-a1B2c3". A change to the template in writeAtomically has to be made here too.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::size_t FileManager::removeStaleTemporaryFiles(const std::string& folder) {
    if (folder.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    // Names are gathered first, so that deleting files does not disturb the readdir loop.
    std::vector<std::string> names;
    // Later calls are relative to this descriptor and so stay in the same folder even if its path
    // is renamed. closedir also closes it, which is why that comes last.
    const int dirFd = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir))
        if (isTemporaryFileName(entry->d_name)) names.emplace_back(entry->d_name);
    std::size_t removed = 0;
    for (const auto& name : names) {
        // Plain files only; a link or folder of that name is not one of ours.
        int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // O_NOFOLLOW makes a link fail here, and O_NONBLOCK keeps the open from hanging on a named
        // pipe.
        if (fd < 0) continue;
        // `opened` describes the locked file and `named` what the name refers to now. Comparing
        // inode and device ensures that the name still belongs to the locked file before it is
        // unlinked.
        struct stat opened {}, named {};
        // Locked: a write under way (of another process, or another store of this one).
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev && ::unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                               std::string* error) {
    if (path.empty()) {
        setError(error, "empty path");
        return std::nullopt;
    }
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        setErrno(error, "opendir");
        return std::nullopt;
    }
    // An empty folder gives an empty list, which differs from the nullopt of a folder that could
    // not be opened.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::optional<std::vector<std::string>> FileManager::subpathsOfDirectoryAtPath(const std::string& path) {
    if (!isDirectoryAtPath(path)) return std::nullopt;
    std::vector<std::string> out;
    std::error_code ec;
    // Subfolders that may not be read are listed but not entered, and linked folders are not
    // followed.
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    if (ec) return std::nullopt;
    const fs::path base(path);
    for (auto end = fs::recursive_directory_iterator(); it != end; it.increment(ec)) {
        if (ec) break;
        // With base "/a", the entry "/a/b/c" is stored as "b/c".
        out.push_back(it->path().lexically_relative(base).string());
    }
    return out;
}

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    FileAttributes a;
    if (S_ISREG(st.st_mode)) {
        a.type = FileType::Regular;
    } else if (S_ISDIR(st.st_mode)) {
        a.type = FileType::Directory;
    } else if (S_ISLNK(st.st_mode)) {
        a.type = FileType::SymbolicLink;
    } else {
        a.type = FileType::Other;
    }
    a.size = static_cast<std::uint64_t>(st.st_size);
    // The mask drops the file type bits: 0100644 becomes 0644.
    a.permissions = st.st_mode & 07777;
    // Nanoseconds become the fraction, so 10 s and 500000000 ns give 10.5.
    a.modificationDate = Date{static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9};
    return a;
}

std::uint64_t FileManager::fileSizeAtPath(const std::string& path) {
    if (path.empty()) return 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

// For a link with the 5-character target text "a.txt" pointing to a 1000-byte file, this gives 5
// where fileSizeAtPath gives 1000.
std::uint64_t FileManager::itemSizeAtPath(const std::string& path) {
    if (path.empty()) return 0;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t FileManager::folderSizeAtPath(const std::string& path) {
    if (path.empty()) return 0;
    return walkFolder(path);
}

// Trailing slashes are dropped first: "/a/b/" gives "b", and "a" gives "a". The root needs its own
// case, since the text after its slash would be empty; it gives "/".
std::string FileManager::lastPathComponent(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return p;
    if (p.size() == 1) return p;
    return p.substr(slash + 1);
}

// "/a/b/" gives "/a", "/a" gives "/", and "a" gives "". The root is its own parent, so a loop
// climbing upwards must stop at "/" as well as at "".
std::string FileManager::parentPath(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

bool FileManager::isSafeFileName(const std::string& name) {
    // Two dots in a row are refused anywhere, so "a..b" fails too.
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // The explicit length of 3 keeps the NUL in the search set; without it the text would end
    // before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Slashes at the start of the component are skipped, so "a/" and "//b" give "a/b". With an empty
// path the component comes back unchanged, leading slashes included.
std::string FileManager::appendingPathComponent(const std::string& path, const std::string& component) {
    if (path.empty()) return component;
    if (component.empty()) return path;
    std::string out = path;
    if (out.back() != '/') out += '/';
    std::size_t start = 0;
    while (start < component.size() && component[start] == '/') ++start;
    out.append(component, start, std::string::npos);
    return out;
}

}  // namespace pf
