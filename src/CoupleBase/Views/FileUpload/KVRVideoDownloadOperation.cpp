#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "Base/CloudStorage/KS3Client.h"
#include "Base/CloudStorage/KS3Upload.h"
#include "Base/CloudStorage/KS3Util.h"
#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Helper/MediaHostRule.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CoupleBase/Views/FileDownload/DownloadValidator.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Url.h"

namespace kvr {

namespace {

constexpr pf::TimeInterval kSpeedInterval = 1.0;
constexpr int kMaxRedirects = 5;

// Redirects are followed while every hop is a host files are fetched from.
void followRedirects(pf::HttpRequest& request) {
    request.maxRedirects = kMaxRedirects;
    request.redirectAllowed = [](const std::string& url) { return MediaHostRule::isFetchableURL(url); };
}

// A Content-Length value: one decimal number, else -1.
std::int64_t announcedLength(const std::string& text) {
    std::int64_t value = -1;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (text.empty() || ec != std::errc() || ptr != end || value < 0) ? -1 : value;
}

std::int64_t lengthOf(const std::string& path) {
    return static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(path));
}

// The size question, sent through the request engine so that it and the GET after it go
// over one kept connection; the operation's thread waits for the answer as for a
// synchronous request.
pf::HttpResponse askServerHead(const std::string& url) {
    pf::HttpRequest head = pf::HttpRequest::get(url);
    head.method = "HEAD";
    // The length of the same uncoded bytes the GET asks for.
    head.headers.set("Accept-Encoding", "identity");
    head.timeout = KVRVideoDownloadOperation::transferTimeout();
    followRedirects(head);
    struct Answer {
        std::mutex mutex;
        std::condition_variable came;
        std::optional<pf::HttpResponse> response;
    };
    auto answer = std::make_shared<Answer>();
    pf::HttpClient::shared()->sendCompletingOnTransferThread(std::move(head), [answer](const pf::HttpResponse& r) {
        std::lock_guard<std::mutex> lock(answer->mutex);
        answer->response = r;
        answer->came.notify_all();
    });
    std::unique_lock<std::mutex> lock(answer->mutex);
    answer->came.wait(lock, [&] { return answer->response.has_value(); });
    return std::move(*answer->response);
}

}  // namespace

std::shared_ptr<KVRVideoDownloadOperation> KVRVideoDownloadOperation::downloadProgressCompletion(
    const std::shared_ptr<PlaybackFileModel>& record, ProgressBlock progress, CompleteBlock complete) {
    std::shared_ptr<KVRVideoDownloadOperation> op(new KVRVideoDownloadOperation());
    op->playbackFileModel_ = record;
    op->progressBlock_ = std::move(progress);
    op->completeBlock_ = std::move(complete);
    if (!record) return op;
    // The server names both: each stays one component inside the lesson's folder.
    auto base = PlaybackManagerBase::initPathWithCourseId(record->courseId().value_or(""));
    const std::string name = record->fileName().value_or("");
    op->fileFolder_ = base->playbackFolderPath();
    op->filePath_ = base->getFullPathWithFileName(name);
    op->filePathTemp_ = op->filePath_.empty() ? "" : base->getFullPathWithFileName("tmp_" + name);
    if (!op->fileFolder_.empty() && !pf::FileManager::isDirectoryAtPath(op->fileFolder_))
        pf::FileManager::createDirectoryAtPath(op->fileFolder_, true);
    return op;
}

void KVRVideoDownloadOperation::start() {
    isStart_ = true;
    if (needFinish_) {
        finish();
        return;
    }
    download();
    std::unique_lock<std::mutex> lock(mutex_);
    // The operation's thread waits for the transfer and reports the speed once a second.
    const auto ended = [&] { return state_.load() || response_.has_value() || needFinish_.load(); };
    while (!wake_.wait_for(lock, std::chrono::duration<double>(kSpeedInterval), ended)) {
        lock.unlock();
        tellSpeed();
        lock.lock();
    }
    if (state_) return;
    if (needFinish_ || !response_) {
        lock.unlock();
        finish();
        return;
    }
    const pf::HttpResponse response = *response_;
    lock.unlock();

    const pf::ResourceVersion version = pf::resourceVersion(response);
    if (response.ok() && response.statusCode == 206 && startOffset_ > 0 && !pf::sameVersion(serverVersion_, version)) {
        // The rest of another version went after a start of the one held (a server that
        // ignores If-Range, a weak tag, nothing to compare): a copy of neither, fetched
        // again whole next time.
        pf::FileManager::removeItemAtPath(filePathTemp_);
        DownloadValidator::forget(filePathTemp_);
        reportEnd(false, kFailed);
        finish();
        return;
    }
    // The file changed between the HEAD and the GET: the answer's bytes are of the version
    // it names, and so is the length to check. A length alone that differs is no other
    // version but a short or long answer, judged by the HEAD's.
    pf::ResourceVersion named = version;
    named.length = -1;
    if (response.ok() && named.named() && !pf::sameVersion(serverVersion_, named)) {
        DownloadValidator::save(filePathTemp_, version);
        if (response.isSuccessStatus() && version.length >= 0 && version.length <= kMaxFileBytes)
            fileSize_ = version.length;
    }

    if (!response.ok()) {
        // Short of room: nothing half-written stays to take the rest of it.
        const auto free = pf::Device::freeDiskBytes();
        const std::int64_t remaining = fileSize_ - startOffset_ - received_->load();
        if (free && fileSize_ > 0 && static_cast<std::int64_t>(*free) < remaining) {
            pf::FileManager::removeItemAtPath(filePathTemp_);
            reportEnd(false, kDiskFull);
        } else {
            reportEnd(false, kFailed);
        }
    } else if (!response.isSuccessStatus()) {
        // The body was the server's error page, not the file.
        pf::FileManager::removeItemAtPath(filePathTemp_);
        reportEnd(false, kFailed);
    } else if (finishMove()) {
        reportEnd(true, "");
    } else {
        reportEnd(false, kWrongSize);
    }
    finish();
}

void KVRVideoDownloadOperation::download() {
    const std::string url = playbackFileModel_ ? playbackFileModel_->url().value_or("") : "";
    auto address = pf::Url::parse(url);
    // The server's list names the addresses: only the service's own file hosts are asked.
    if (filePath_.empty() || filePathTemp_.empty() || !address || !MediaHostRule::isFetchableURL(url)) {
        reportEnd(false, kFailed);
        finish();
        return;
    }
    const std::int64_t offset = checkServerFileSize(url);
    if (fileSize_ > 0 && offset == fileSize_) {
        if (progressBlock_) progressBlock_(1.0, static_cast<double>(fileSize_));
        reportEnd(true, kAlreadyComplete);
        finish();
        return;
    }
    if (offset < 0 || fileSize_ > kMaxFileBytes) {
        reportEnd(false, offset < 0 ? kFailed : kWrongSize);
        finish();
        return;
    }
    if (const auto free = pf::Device::freeDiskBytes(); free && static_cast<std::int64_t>(*free) < fileSize_ - offset) {
        pf::FileManager::removeItemAtPath(filePathTemp_);
        reportEnd(false, kDiskFull);
        finish();
        return;
    }
    startOffset_ = offset;
    pf::HttpRequest request = pf::HttpRequest::get(url);
    request.timeout = transferTimeout();
    // From the start the whole body is asked for plainly: the same answer, without the
    // server's slower path for ranged ones.
    if (offset > 0) {
        request.setRange(offset);
        // Only the rest of the version the file holds: a changed file comes whole (200),
        // which takes the place of the old start. A weak tag may not go there; the 206 is
        // compared with the HEAD's answer instead.
        if (const std::string ifRange = serverVersion_.ifRange(); !ifRange.empty())
            request.headers.set("If-Range", ifRange);
    }
    // The temporary file is of this version from here on.
    DownloadValidator::save(filePathTemp_, serverVersion_);
    followRedirects(request);
    request.bodyFilePath = filePathTemp_;
    request.appendToBodyFile = offset > 0;
    // More than announced is no longer this file; a server that ignores the Range sends
    // all of it, which replaces what was there.
    request.maxBodyFileBytes = static_cast<std::uint64_t>(fileSize_ > 0 ? fileSize_ : kMaxFileBytes);
    request.bodyBytesReceived = received_;
    std::weak_ptr<KVRVideoDownloadOperation> weak = shared_from_this();
    auto task = pf::HttpClient::shared()->sendCompletingOnTransferThread(
        std::move(request), [weak](const pf::HttpResponse& response) {
            auto self = weak.lock();
            if (!self) return;
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->response_ = response;
            self->wake_.notify_all();
        });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connection_ = task;
    }
    // A cancel that came while the request was being made.
    if (needFinish_) task->cancel();
}

std::int64_t KVRVideoDownloadOperation::checkServerFileSize(const std::string& url) {
    const pf::HttpResponse answer = askServerHead(url);
    if (!answer.isSuccessStatus()) {
        // Without the length nothing local can be judged: a copy, and the part an earlier
        // transfer left to resume from, stay for a later try.
        fileSize_ = 0;
        headAnswered_ = false;
        std::clog << "文件大小未知，保留本地数据" << std::endl;
        return -1;
    }
    fileSize_ = announcedLength(answer.header("Content-Length"));
    headAnswered_ = true;
    serverVersion_ = pf::resourceVersion(answer);

    // A directory or a link under one of the file's two names is not a copy of it, and
    // writing through a link would reach outside the lesson's folder.
    for (const std::string* path : {&filePath_, &filePathTemp_}) {
        std::error_code ec;
        const auto kind = std::filesystem::symlink_status(*path, ec).type();
        if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular &&
            !pf::FileManager::removeItemAtPath(*path))
            return -1;
    }
    const bool finalExists = pf::FileManager::fileExistsAtPath(filePath_);
    const bool tempExists = pf::FileManager::fileExistsAtPath(filePathTemp_);
    if (!finalExists && !tempExists) {
        std::clog << "不存在，从头开始下载" << std::endl;
        return 0;
    }
    const std::string& local = finalExists ? filePath_ : filePathTemp_;
    // A part of another version than the server's, or of one that cannot be told (nothing
    // named on either side), is no start of this file.
    if (!finalExists && !pf::sameVersion(DownloadValidator::load(filePathTemp_), serverVersion_)) {
        std::clog << "服务器文件已更新，从头开始" << std::endl;
        DownloadValidator::forget(filePathTemp_);
        return pf::FileManager::removeItemAtPath(filePathTemp_) ? 0 : -1;
    }
    const std::int64_t length = lengthOf(local);
    if (length > fileSize_) {
        pf::FileManager::removeItemAtPath(local);
        std::clog << "从头开始" << std::endl;
        return 0;
    }
    if (length == 0) return 0;
    if (length < fileSize_) {
        // A temporary file is what an earlier transfer left: go on from its end.
        if (!finalExists) return length;
        return pf::FileManager::removeItemAtPath(local) ? 0 : -1;
    }
    std::clog << "已经下载完毕" << std::endl;
    if (finalExists) return length;
    if (finishMove()) return length;
    return pf::FileManager::removeItemAtPath(filePathTemp_) ? 0 : -1;
}

bool KVRVideoDownloadOperation::finishMove() {
    if (!pf::FileManager::fileExistsAtPath(filePathTemp_)) return false;
    // Without an answer to the size question no length can be trusted.
    if (!headAnswered_ || fileSize_ < 0 || lengthOf(filePathTemp_) != fileSize_) return false;
    if (pf::FileManager::fileExistsAtPath(filePath_)) pf::FileManager::removeItemAtPath(filePath_);
    if (!pf::FileManager::moveItemAtPath(filePathTemp_, filePath_)) return false;
    DownloadValidator::forget(filePathTemp_);
    return lengthOf(filePath_) == fileSize_;
}

void KVRVideoDownloadOperation::tellSpeed() {
    std::int64_t speed = 0;
    double fraction = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::int64_t received = received_->load();
        speed = received - reported_;
        if (speed < 1) return;
        reported_ = received;
        if (fileSize_ > 0) fraction = std::min(1.0, static_cast<double>(startOffset_ + received) / fileSize_);
    }
    if (progressBlock_) progressBlock_(fraction, static_cast<double>(speed));
}

void KVRVideoDownloadOperation::finish() {
    if (state_.exchange(true)) return;
    std::shared_ptr<pf::HttpTask> connection;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connection = connection_;
    }
    if (connection) connection->cancel();
    tellSpeed();
    std::lock_guard<std::mutex> lock(mutex_);
    wake_.notify_all();
}

void KVRVideoDownloadOperation::reportEnd(bool success, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ended_ || needFinish_) return;
        ended_ = true;
    }
    if (completeBlock_) completeBlock_(success, message);
}

void KVRVideoDownloadOperation::downloadByKS3() {
    const std::string key = playbackFileModel_ ? PlaybackManagerBase::initPathWithCourseId(
                                                     playbackFileModel_->courseId().value_or(""))
                                                     ->getUploadFileNameKey(playbackFileModel_->fileName().value_or(""))
                                               : "";
    if (key.empty() || filePath_.empty()) {
        reportEnd(false, kFailed);
        return;
    }
    KS3Request object;
    object.method = "GET";
    object.url = KS3Client::objectUrl(KS3Upload::kBucket, key);
    object.canonicalizedResource = std::string("/") + KS3Upload::kBucket + "/" + KS3Client::urlEncodeKey(key);
    object.date = KS3Client::httpDate(KS3Client::signingTime());
    object.authorization = KS3Util::getAuthorization(object);
    pf::HttpRequest request = pf::HttpRequest::get(object.url);
    request.headers.set("Date", object.date);
    if (!object.authorization.empty()) request.headers.set("Authorization", object.authorization);
    request.bodyFilePath = filePathTemp_;
    request.maxBodyFileBytes = kMaxFileBytes;
    const pf::HttpResponse answer = pf::HttpClient::shared()->sendSync(request);
    std::clog << "downloadByKS3 " << answer.statusCode << " " << answer.header("Content-Length") << std::endl;
    if (!answer.isSuccessStatus()) {
        pf::FileManager::removeItemAtPath(filePathTemp_);
        reportEnd(false, answer.ok() ? "HTTP " + std::to_string(answer.statusCode) : answer.errorText);
        return;
    }
    if (progressBlock_) progressBlock_(1.0, 0);
    std::string error;
    if (!pf::FileManager::isDirectoryAtPath(fileFolder_)) pf::FileManager::createDirectoryAtPath(fileFolder_, true);
    if (pf::FileManager::fileExistsAtPath(filePath_)) pf::FileManager::removeItemAtPath(filePath_);
    if (!pf::FileManager::moveItemAtPath(filePathTemp_, filePath_, &error)) {
        reportEnd(false, "移动文件时出错了 错误信息：" + error);
        return;
    }
    reportEnd(true, "");
}

void KVRVideoDownloadOperation::cancleDownload() {
    needFinish_ = true;
    std::shared_ptr<pf::HttpTask> connection;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connection = connection_;
        wake_.notify_all();
    }
    if (connection) connection->cancel();
}

}  // namespace kvr
