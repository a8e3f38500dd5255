#pragma once
// What the resumable upload tells the large-file service about a local file: size, dates,
// extension, the whole-file CRC-32 and the file identifier made from it, the block layout
// and each block's bytes and checksum. Also writes the per-upload log files. Pure file
// work, no network.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvr {

// CRC-32 of IEEE 802.3 as zlib computes it.
class CCCrc32 {
public:
    // Streams the file in reads of 8192 bytes, so memory stays flat; a read error ends it
    // with the checksum of the bytes read before. A missing file gives the empty checksum 0.
    static std::uint32_t crc32WithFileAtPath(const std::string& path);
    static std::uint32_t crc32WithData(std::string_view data);
};

// The MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
std::string stringWithMD5(std::string_view text);

class ZNFileManager {
public:
    static constexpr std::int64_t kBlockSize = 2097152;
    static constexpr std::int64_t kLargeBlockSize = 4194304;
    static constexpr std::int64_t kLargeFileSize = 52428800;

    // Stores the device identifier under "udid" once per installation, and "crc".
    ZNFileManager();

    static std::int64_t blockSizeForFileSize(std::int64_t size);
    // Size over block size, plus one: an exact multiple ends with an empty block.
    static std::int64_t blockCountForFileSize(std::int64_t size);

    std::int64_t getFileSize(const std::string& path) const { return fileSizeAt(path); }
    // A regular file's size; 0 for none.
    static std::int64_t fileSizeAt(const std::string& path);
    std::optional<std::string> getFileOwner(const std::string& path) const;
    // Whole seconds since 1970; 0 when the file cannot be read.
    std::int64_t getFileCreateDate(const std::string& path) const;
    std::int64_t getFileMofidyDate(const std::string& path) const;
    // Without the dot; "" when there is none.
    std::string getFileExtension(const std::string& path) const;
    std::string getFileFCRC(const std::string& path) const;
    // MD5 of the "udid" text followed by the fcrc text.
    std::string getFileFID(const std::string& path) const;
    // The identifier for a checksum already computed.
    static std::string fidForCrc(const std::string& fcrc);
    std::int64_t getFileBlockSize(const std::string& path) const;
    std::int64_t getFileBlockCount(const std::string& path) const;

    // Block i, empty when the file cannot be read.
    std::string getBlockDataWithFilePath(const std::string& path, std::int64_t index);
    // Block i from the range's start to the block's end.
    std::string getBlockDataWithFilePath(const std::string& path, std::int64_t index, const std::string& range);
    // The same reads, none when the file is gone, shorter than it was, or the index or
    // start lies outside the file's layout for `fileSize`.
    std::optional<std::string> readBlock(const std::string& path, std::int64_t fileSize, std::int64_t index,
                                         std::int64_t start = 0);
    std::string getBlockCRCWithFilePath(const std::string& path, std::int64_t index);
    // The integer before the first "-" (the whole text's value without one); 0 when it is
    // not a number.
    static std::int64_t getPreviousBytesSent(const std::string& range);
    static double saveTransferedDataProgress(double progress) { return progress; }

    // The log file of a name: the documents folder, the name and ".txt".
    static std::string logFilePath(const std::string& fileName);
    // Replaces the file's content with the text; returns its path.
    static std::string writeLogTo(const std::string& text, const std::string& fileName);
    // Appends "\n\n" and the text to a file written before; returns its path.
    static std::string appendLogTo(const std::string& text, const std::string& fileName);

    const std::string& sourceData() const { return sourceData_; }

private:
    std::string sourceData_;
};

}  // namespace kvr
