#pragma once
// One resumable upload of one local file to the large-file service: announce the file
// (step 1), send its blocks in index order (step 2), hand the assembled file over to
// storage (step 3). The service's block map says where to continue, so a later upload of
// the same file (same device, same content), even after a restart, resumes where the
// service stands. Replies and progress arrive on the main queue; pause, resume and bind
// belong there too.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZNUploadRequest/ZNFileManager.h"

namespace pf {
class HttpTask;
struct HttpResponse;
}

namespace kvr {

// The business fields of the hand-over, in their listing order; shared with the caller
// (step 3 adds "dirId" and "fid" to the caller's own collection).
class UploadParameters {
public:
    UploadParameters() = default;
    UploadParameters(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}
    bool has(const std::string& key) const;
    std::string value(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Why an upload ended without a stored file. Transport failures carry the platform's
// codes: -999 cancelled, -1001 timed out, -1009 not connected, -1 any other.
struct ZNUploadError {
    int code = 0;  // 0: the service or the local file refused, see `message`
    std::string message;
};

// The speed sampler: bytes per second over samples at least a second apart.
class UploadTask {
public:
    std::int64_t totalRead = 0;
    std::int64_t speed = 0;
    std::optional<double> date;  // clock time of the previous sample
    static std::string formatByteCount(std::int64_t bytes);
};

// The six addresses (test / production per step) are settings: the configuration keys
// "largeFile.GET_FILE_INFORMATIOM_URL_DEV" and so on hold each step's scheme and host.
struct ZNUploadAddresses {
    static constexpr const char* kFileInfoPath = "/rest/v1/large_file/upload_file";
    static constexpr const char* kBlockPath = "/rest/v1/large_file/upload_block";
    static constexpr const char* kCloudPath = "/rest/v1/uploadFileForLargeFile";
    static std::string fileInformation(bool testEnvironment);
    static std::string block(bool testEnvironment);
    static std::string cloud(bool testEnvironment);
};

// The step addresses last chosen, process-wide ("" before the first upload).
extern std::string urlString;
extern std::string uploadString;
extern std::string cloudStr;

inline constexpr double kTimeOut = 30;
inline constexpr const char* ZNFileBoundary = "Morvenda";
inline constexpr const char* ZNNewLine = "\r\n";

class ZNUploadRequest : public std::enable_shared_from_this<ZNUploadRequest> {
public:
    using ProgressBlock = std::function<void(const std::string& logPath, double progress, double speed)>;
    using CompletionBlock = std::function<void(const std::optional<ZNUploadError>& error,
                                               const std::optional<std::string>& fileUrl, std::int64_t fileId,
                                               const std::string& logPath)>;
    using LogBlock = std::function<void(const std::string& message, const std::string& fid)>;

    // Request states (`getStatus`).
    static constexpr std::int64_t kStateIdle = 0;
    static constexpr std::int64_t kStateUploading = 1;
    static constexpr std::int64_t kStateStopped = 2;
    static constexpr std::int64_t kStateFinished = 3;

    static std::shared_ptr<ZNUploadRequest> requestWithSourcePath(const std::string& path);
    ~ZNUploadRequest();
    ZNUploadRequest(const ZNUploadRequest&) = delete;
    ZNUploadRequest& operator=(const ZNUploadRequest&) = delete;

    // Keeps the fields and both callbacks (for a restart too), then announces the file.
    // Runs the whole-file checksum on the calling thread.
    void uploadWithParameters(std::shared_ptr<UploadParameters> parameters, ProgressBlock progress,
                              CompletionBlock completion);
    void printUploadLog(LogBlock logBlock);
    // The current callbacks; a restart through resume keeps using those given at start.
    void bindUploadWithProgress(ProgressBlock progress, CompletionBlock completion);
    // Stops the block in flight; what the service received of it stays there.
    void pauseUpload();
    // After a pause: announces the file again and goes on where the service stands. After
    // a failed block: a new request for the same file takes over with the first callbacks.
    void resumeUploadWithLogOpen(bool logOpen, bool testEnvironment);
    std::int64_t getStatus() const;

    bool logOpen = false;
    bool testEnvironment = false;

    const std::string& sourcePath() const { return sourcePath_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& fid() const { return fid_; }
    const std::string& furl() const { return furl_; }
    const std::string& fileUrl() const { return fileUrl_; }
    std::int64_t fileId() const { return fileId_; }
    const std::string& logPath() const { return logPath_; }
    double progress() const { return progress_; }
    double speed() const { return speed_; }
    double totalProgress() const { return totalProgress_; }
    std::int64_t status() const { return status_; }
    const std::string& range() const { return range_; }
    std::int64_t index() const { return index_; }
    const std::optional<ZNUploadError>& error() const { return error_; }
    // The request that took over after a resume from a failed block, if any (tests).
    std::shared_ptr<ZNUploadRequest> successor() const { return successor_; }

    // Transport report of the block in flight: bytes since the last report, sent so far,
    // to send in all.
    void didSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent, std::int64_t totalBytesExpected);

    // One block's refusals in a row before the upload gives up.
    static constexpr int kMaxBlockRetries = 5;

private:
    explicit ZNUploadRequest(std::string sourcePath);

    // Checksums the file on the calling thread, then runs `onMain` and announces the file
    // on the main queue.
    void uploadInfo(std::function<void()> onMain = nullptr);
    void announceFile(std::uint64_t generation);
    void handleInfoReply(std::uint64_t generation, const pf::HttpResponse& reply);
    void uploadBlock(std::int64_t index);
    void handleBlockReply(std::uint64_t generation, std::int64_t index, const pf::HttpResponse& reply);
    void uploadEntireFileToCloud();
    void handleCloudReply(std::uint64_t generation, const pf::HttpResponse& reply);
    // Ends the upload on a reply that did not arrive; false when it did.
    bool endedByTransport(const pf::HttpResponse& response, const std::string& logPrefix);
    void log(const std::string& message);
    void logToFileOnly(const std::string& message);
    void fail(const std::string& message);
    void finishWith(const std::optional<ZNUploadError>& error);
    std::string queryAddress(const std::string& base, const std::vector<std::pair<std::string, std::string>>& fields);
    bool takeEntry(const nlohmann::json& entry, std::int64_t fallbackIndex);

    ProgressBlock uploadProgressBlock_;
    CompletionBlock uploadCompletionBlock_;
    ProgressBlock tempProgress_;
    CompletionBlock tempCompletion_;
    LogBlock logBlock_;
    std::shared_ptr<UploadParameters> parameters_;
    std::string fid_;
    std::string fcrc_;
    std::string furl_;
    std::string fileUrl_;
    std::int64_t fileId_ = 0;
    double progress_ = 0;
    double speed_ = 0;
    double totalProgress_ = 0;
    double totalBytesSent_ = 0;
    double totalBytesExpectedToSend_ = 0;
    std::int64_t previousBytesSent_ = 0;
    std::int64_t filestatus_ = kStateIdle;
    std::optional<ZNUploadError> error_;
    std::string logPath_;
    std::string sourcePath_;
    std::string fileName_;
    std::int64_t fileSize_ = 0;
    std::int64_t blockSize_ = ZNFileManager::kBlockSize;
    std::int64_t blockCount_ = 1;
    std::int64_t status_ = 0;
    std::string range_;
    std::string crc_;
    std::int64_t index_ = 0;
    std::int64_t lastSentBytes_ = 0;
    int refusals_ = 0;
    std::int64_t refusedIndex_ = -1;
    std::atomic<bool> paused_{false};
    bool ended_ = false;
    // Replies of an earlier run (before a pause) are dropped by this count.
    std::uint64_t generation_ = 0;
    UploadTask uploadTask_;
    double startDate_ = 0;
    std::shared_ptr<pf::HttpTask> task_;
    std::shared_ptr<ZNUploadRequest> successor_;
    ZNFileManager files_;
};

}  // namespace kvr
