/*
 * Reads a local file with POSIX calls and derives what an upload has to state about it: size,
 * dates, checksum, identifier and block layout. Block size and count come from the file size
 * alone, so callers agree on the layout as long as they pass the same size. Block reads all go
 * through readBlock, which keeps its last good result in sourceData_, while the string wrappers
 * turn its failure into empty text. The constructor stores the "udid" value that the static
 * fidForCrc reads, so on a new installation an object has to exist first. A log must be written
 * once before it can be appended to.
 */
#include "ZNUploadRequest/ZNFileManager.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"

namespace kvr {

namespace {

constexpr std::size_t kCrcReadSize = 8192;

// Reads exactly `length` bytes at `offset`; none on any error or a short file.
std::optional<std::string> readExactly(const std::string& path, std::int64_t offset, std::int64_t length) {
    // A length of 0 is valid: the loop is skipped and an empty string comes back, not nullopt. The
    // empty last block of an exact multiple depends on that.
    if (offset < 0 || length < 0) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data(static_cast<std::size_t>(length), '\0');
    std::int64_t done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked. If 60 of 100 arrive, the next pass asks for 40
        // at offset + 60.
        ssize_t n = ::pread(fd, data.data() + done, static_cast<std::size_t>(length - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before `length` bytes were read, which counts as a failure
        // just like an error.
        if (n <= 0) {
            ::close(fd);
            return std::nullopt;
        }
        done += n;
    }
    ::close(fd);
    return data;
}

// Parsing stops at the first character that does not belong to the number, so "12ab" gives 12.
// Empty text, text without leading digits and values beyond 64 bits give 0.
std::int64_t parseLeadingInteger(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return ec == std::errc() ? value : 0;
}

}  // namespace

std::uint32_t CCCrc32::crc32WithFileAtPath(const std::string& path) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return static_cast<std::uint32_t>(crc);
    unsigned char buffer[kCrcReadSize];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        crc = ::crc32(crc, buffer, static_cast<uInt>(n));
    }
    ::close(fd);
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t CCCrc32::crc32WithData(std::string_view data) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes 32-bit counts: feed a large buffer in pieces.
    while (!data.empty()) {
        // Each piece is at most 1073741824 bytes, which fits zlib's count. The running crc is
        // passed back in, so the result equals that of a single call.
        std::size_t piece = std::min<std::size_t>(data.size(), 1u << 30);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(piece));
        data.remove_prefix(piece);
    }
    return static_cast<std::uint32_t>(crc);
}

std::string stringWithMD5(std::string_view text) { return pf::Crypto::md5Hex(text); }

ZNFileManager::ZNFileManager() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Kept from the first run because fidForCrc mixes it in: a new value would give the same file
    // another identifier, and a started upload would not be found again.
    if (!defaults.hasKey("udid")) defaults.setStringForKey(pf::Device::identifierForVendor(), "udid");
    // The defaults write their file on every change; this value never changes.
    if (defaults.integerForKey("crc") != 4294967295LL) defaults.setIntegerForKey(4294967295LL, "crc");
}

std::int64_t ZNFileManager::blockSizeForFileSize(std::int64_t size) {
    // The limit itself belongs to the large side: 52428800 bytes use blocks of 4194304, one byte
    // less uses 2097152.
    return size >= kLargeFileSize ? kLargeBlockSize : kBlockSize;
}

std::int64_t ZNFileManager::blockCountForFileSize(std::int64_t size) {
    if (size < 0) size = 0;
    // 5000000 bytes give 5000000 / 2097152 = 2, plus one is 3 blocks. 4194304 bytes also give 3,
    // the third one empty.
    return size / blockSizeForFileSize(size) + 1;
}

std::int64_t ZNFileManager::fileSizeAt(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::string> ZNFileManager::getFileOwner(const std::string& path) const {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    // The call can return 0 and still find no user, hence the second test. The name lies in
    // `buffer`, so it is copied out before the buffer goes.
    if (::getpwuid_r(st.st_uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return std::string(found->pw_name);
}

std::int64_t ZNFileManager::getFileCreateDate(const std::string& path) const {
    if (path.empty()) return 0;
#ifdef STATX_BTIME
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        // A file system may not record a creation time. The mask says whether this one did; if
        // not, the modification time stands in.
        if (sx.stx_mask & STATX_BTIME) return static_cast<std::int64_t>(sx.stx_btime.tv_sec);
        return static_cast<std::int64_t>(sx.stx_mtime.tv_sec);
    }
    return 0;
#else
    return getFileMofidyDate(path);
#endif
}

std::int64_t ZNFileManager::getFileMofidyDate(const std::string& path) const {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

std::string ZNFileManager::getFileExtension(const std::string& path) const {
    std::string name = pf::FileManager::lastPathComponent(path);
    auto dot = name.find_last_of('.');
    // A leading dot marks a hidden name, not an extension: ".profile" gives "", "a.tar.gz" gives
    // "gz".
    if (dot == std::string::npos || dot == 0) return "";
    return name.substr(dot + 1);
}

std::string ZNFileManager::getFileFCRC(const std::string& path) const {
    return std::to_string(CCCrc32::crc32WithFileAtPath(path));
}

std::string ZNFileManager::fidForCrc(const std::string& fcrc) {
    return stringWithMD5(pf::UserDefaults::standardUserDefaults().stringForKey("udid") + fcrc);
}

// Reads the whole file for its checksum on each call; with the checksum at hand, fidForCrc avoids
// that.
std::string ZNFileManager::getFileFID(const std::string& path) const { return fidForCrc(getFileFCRC(path)); }

std::int64_t ZNFileManager::getFileBlockSize(const std::string& path) const {
    return blockSizeForFileSize(getFileSize(path));
}

std::int64_t ZNFileManager::getFileBlockCount(const std::string& path) const {
    return blockCountForFileSize(getFileSize(path));
}

std::optional<std::string> ZNFileManager::readBlock(const std::string& path, std::int64_t fileSize, std::int64_t index,
                                                    std::int64_t start) {
    const std::int64_t blockSize = blockSizeForFileSize(fileSize);
    const std::int64_t count = blockCountForFileSize(fileSize);
    if (fileSize < 0 || index < 0 || index >= count || start < 0) return std::nullopt;
    // Every block, an exact multiple's empty last one included, follows one layout; the
    // file is read against the size announced, so a file cut short since fails here.
    const std::int64_t blockStart = index * blockSize;
    // For 5000000 bytes, block 2 starts at 4194304 and is 805696 long; the blocks before it are
    // full.
    const std::int64_t blockLength = std::min(blockSize, fileSize - blockStart);
    // A start equal to the length is allowed and yields no bytes, as for a block that has already
    // been sent completely.
    if (start > blockLength) return std::nullopt;
    if (getFileSize(path) != fileSize) return std::nullopt;
    auto data = readExactly(path, blockStart + start, blockLength - start);
    if (!data) return std::nullopt;
    sourceData_ = *data;
    return data;
}

std::string ZNFileManager::getBlockDataWithFilePath(const std::string& path, std::int64_t index) {
    // readBlock leaves sourceData_ untouched when it fails, so it is cleared first; otherwise the
    // previous block would still be there.
    sourceData_.clear();
    return readBlock(path, getFileSize(path), index).value_or(std::string());
}

std::string ZNFileManager::getBlockDataWithFilePath(const std::string& path, std::int64_t index,
                                                    const std::string& range) {
    sourceData_.clear();
    return readBlock(path, getFileSize(path), index, getPreviousBytesSent(range)).value_or(std::string());
}

std::string ZNFileManager::getBlockCRCWithFilePath(const std::string& path, std::int64_t index) {
    // A failed read gives "0", the same as an empty block; use readBlock where the two must be
    // told apart.
    return std::to_string(CCCrc32::crc32WithData(getBlockDataWithFilePath(path, index)));
}

std::int64_t ZNFileManager::getPreviousBytesSent(const std::string& range) {
    // Without a dash, find gives npos and substr takes the whole text. "100-2097152" gives 100.
    auto dash = range.find('-');
    return parseLeadingInteger(std::string_view(range).substr(0, dash));
}

std::string ZNFileManager::logFilePath(const std::string& fileName) {
    return pf::AppFolders::documents() + "/" + fileName + ".txt";
}

std::string ZNFileManager::writeLogTo(const std::string& text, const std::string& fileName) {
    std::string path = logFilePath(fileName);
    // The path is returned even when nothing is written, so it is no sign of success.
    if (!pf::FileManager::isSafeFileName(fileName + ".txt")) return path;
    pf::FileManager::createDirectoryAtPath(pf::AppFolders::documents(), true);
    // Through a temporary file that then takes the name; a log needs no sync to disk.
    std::string temporary = path + ".tmp";
    // The move follows only a complete write, so a failed one leaves the earlier log in place.
    if (pf::FileManager::createFileAtPath(temporary, std::vector<std::uint8_t>(text.begin(), text.end())))
        pf::FileManager::moveItemAtPath(temporary, path);
    return path;
}

std::string ZNFileManager::appendLogTo(const std::string& text, const std::string& fileName) {
    std::string path = logFilePath(fileName);
    if (!pf::FileManager::isSafeFileName(fileName + ".txt") || !pf::FileManager::fileExistsAtPath(path)) {
        std::fprintf(stderr, "打开要续写的文件失败\n");
        return path;
    }
    std::string line = "\n\n" + text;
    pf::FileManager::appendToFile(path, std::vector<std::uint8_t>(line.begin(), line.end()));
    return path;
}

}  // namespace kvr
