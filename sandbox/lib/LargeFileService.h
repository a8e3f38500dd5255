#pragma once
// The file server's resumable large-file service on loopback: "upload_file" announces a
// file, "upload_block" takes one block (or the rest of one) in the body, and
// "uploadFileForLargeFile" stores the assembled file. What it received is kept on disk
// under its storage folder, so a service started again on the same folder goes on where
// the last one stopped; a block cut off mid-body keeps the bytes that arrived. Each block
// is checked against its CRC-32 once whole, and the whole file against its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kvr::sandbox {

class LargeFileService {
public:
    // `storageDirectory` is created when missing and never emptied by the service.
    static std::shared_ptr<LargeFileService> create(std::string storageDirectory);
    ~LargeFileService();
    LargeFileService(const LargeFileService&) = delete;
    LargeFileService& operator=(const LargeFileService&) = delete;

    // Where it listens (an IPv4 address) and the host its addresses name; before start().
    void setAddress(std::string listenAddress, std::string host);
    // Listens on the listen address's `port` (0: a free one); loopback unless set.
    bool start(int port = 0, std::string* error = nullptr);
    // Stops listening; bodies being read end as cut off (what arrived is kept).
    void stop();
    bool isRunning() const;
    int port() const;
    std::string baseUrl() const;
    // The client's "largeFile" settings (all six addresses) pointing here.
    std::string clientConfigText() const;

    // Test switches. The next `count` block bodies get one byte changed as they arrive.
    void corruptNextBlocks(int count);
    // A disk of this many bytes for received data (0: no limit); a block that would not
    // fit is refused with "磁盘空间不足".
    void setStorageLimit(std::int64_t bytes);
    // Each block's answer waits this long (real time) after its body was read.
    void setBlockDelay(double seconds);

    struct FileState {
        std::int64_t fileSize = 0;
        std::int64_t heldBytes = 0;       // bytes of the file held (whole blocks and parts)
        bool complete = false;            // every block held and the file's CRC-32 matched
        std::int64_t storedId = 0;        // > 0 once handed over
        std::string storedPath;           // the stored file, once handed over
        std::int64_t bytesReceived = 0;   // block bytes that reached the service
        std::int64_t duplicateBytes = 0;  // bytes sent again although the service held them
        std::int64_t refusedBlocks = 0;   // blocks refused for a wrong checksum
    };
    std::optional<FileState> fileState(const std::string& fid) const;
    // Block bytes received over all files since this service started.
    std::int64_t bytesReceived() const;

    struct Impl;

private:
    explicit LargeFileService(std::string storageDirectory);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kvr::sandbox
