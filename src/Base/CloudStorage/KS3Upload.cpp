#include "Base/CloudStorage/KS3Upload.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <iterator>
#include <thread>

#include "Base/CloudStorage/KS3Util.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace kvr {
namespace {

void console(const std::string& line) { std::clog << line << std::endl; }

std::atomic<double> ks3FirstRetryPause{0.5};

// The signing date is refreshed for each try.
void resign(KS3Request& request) {
    request.date = KS3Client::httpDate(KS3Client::signingTime());
    request.authorization = KS3Util::getAuthorization(request);
}

}  // namespace

bool KS3Upload::isWorthRetrying(const pf::HttpResponse& response) {
    if (!response.ok()) return response.error != pf::HttpErrorKind::Cancelled && !response.answerRefused;
    const int s = response.statusCode;
    return s == 500 || s == 502 || s == 503 || s == 504;
}

double KS3Upload::retryPause(int retry) {
    double pause = ks3FirstRetryPause.load();
    for (int i = 1; i < retry; ++i) pause *= 2;
    return pause;
}

void KS3Upload::setFirstRetryPause(double seconds) { ks3FirstRetryPause = std::max(0.0, seconds); }

bool KS3Upload::pauseUnlessAbandoned(double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!abandoned()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return true;
        const std::chrono::steady_clock::duration slice = std::chrono::milliseconds(50);
        std::this_thread::sleep_for(std::min(std::chrono::duration_cast<std::chrono::steady_clock::duration>(left), slice));
    }
    return false;
}

pf::HttpResponse KS3Upload::sendSyncWithRetries(KS3Request request) {
    pf::HttpResponse answer = KS3Client::sendSync(request);
    for (int retry = 1; retry <= kRetries && isWorthRetrying(answer); ++retry) {
        console("storage request failed (" + (answer.ok() ? std::to_string(answer.statusCode) : answer.errorText) +
                "), again in " + std::to_string(retryPause(retry)) + " s");
        if (!pauseUnlessAbandoned(retryPause(retry))) break;
        resign(request);
        answer = KS3Client::sendSync(request);
    }
    return answer;
}

std::shared_ptr<KS3Upload> KS3Upload::initWithPathAndKeyAndProgressAndComplete(const std::string& filePath,
                                                                             const std::string& fileKey,
                                                                             ProgressBlock progress,
                                                                             CompleteBlock complete) {
    std::shared_ptr<KS3Upload> u(new KS3Upload());
    u->filePath_ = filePath;
    u->fileKey_ = fileKey;
    u->progressBlock_ = std::move(progress);
    u->completeBlock_ = std::move(complete);
    u->fileUrl_ = KS3Client::objectUrl(kBucket, fileKey);
    return u;
}

std::string KS3Upload::domain() const { return KS3Client::endpoint(); }

bool KS3Upload::abandoned() const { return paused_.load() || cancelled_.load(); }

void KS3Upload::pause() {
    paused_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (multipartUpload_) multipartUpload_->isPaused = true;
}

void KS3Upload::proceed() {
    paused_ = false;
    cancelled_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (multipartUpload_) {
        multipartUpload_->isPaused = false;
        multipartUpload_->isCancelled = false;
    }
}

void KS3Upload::cancel() {
    cancelled_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (multipartUpload_) multipartUpload_->isCancelled = true;
}

void KS3Upload::upload() {
    if (running_) return;
    running_ = true;
    finished_ = false;
    partRetries_ = 0;
    acceptedParts_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multipartUpload_.reset();
    }
    queue_ = pf::DispatchQueue::current();
    if (!queue_) queue_ = pf::DispatchQueue::main();

    // The file first: an upload started for a file that is not there would be left
    // behind on the service.
    fileHandle_.close();
    fileHandle_.clear();
    fileHandle_.open(filePath_, std::ios::binary);
    fileSize_ = 0;
    if (fileHandle_.is_open()) {
        fileHandle_.seekg(0, std::ios::end);
        auto end = fileHandle_.tellg();
        if (end > 0) fileSize_ = static_cast<std::int64_t>(end);
    }
    if (fileSize_ <= 0) {
        finish(false, std::nullopt, "文件不存在");
        return;
    }

    KS3Request initiate = KS3Client::initiateRequest(fileKey_, kBucket, "public-read");
    initiate.authorization = KS3Util::getAuthorization(initiate);
    pf::HttpResponse answer = sendSyncWithRetries(initiate);
    auto record = KS3Client::multipartUploadFromResponse(answer, kBucket, fileKey_);
    // Paused or cancelled while waiting to ask again: abandoned, not failed.
    if (!record && abandoned()) {
        running_ = false;
        return;
    }
    if (!record) {
        finish(false, std::nullopt, "初始化上传失败");
        return;
    }
    record->uploadType = 1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        record->isPaused = paused_.load();
        record->isCancelled = cancelled_.load();
        multipartUpload_ = record;
    }
    filePartLength_ = kPartLength;
    totalNum_ = (fileSize_ + filePartLength_ - 1) / filePartLength_;
    fileHandle_.clear();
    fileHandle_.seekg(0);
    // A new multipart upload holds none of an earlier run's parts: start from part 1.
    uploadNum_ = 1;
    uploadWithPartNumber(uploadNum_);
}

void KS3Upload::uploadWithPartNumber(std::int64_t partNumber) {
    if (abandoned()) {
        running_ = false;
        return;
    }
    std::int64_t offset = (partNumber - 1) * filePartLength_;
    fileHandle_.clear();
    fileHandle_.seekg(offset);
    std::string data;
    if (partNumber == totalNum_) {
        // The last part carries everything from its start to the end of the file.
        data.assign(std::istreambuf_iterator<char>(fileHandle_), std::istreambuf_iterator<char>());
    } else {
        data.resize(static_cast<std::size_t>(filePartLength_));
        fileHandle_.read(data.data(), filePartLength_);
        data.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, fileHandle_.gcount())));
        fileHandle_.clear();
        fileHandle_.seekg(partNumber * filePartLength_);
    }
    if (data.empty()) {
        // The file shrank or vanished while being sent.
        finish(false, std::nullopt, "文件不存在");
        return;
    }

    std::shared_ptr<KS3MultipartUpload> record = multipartUpload();
    KS3Request request = KS3Client::uploadPartRequest(record, partNumber, std::move(data));
    request.contentMd5 = KS3Util::contentMd5(request.body);
    request.authorization = KS3Util::getAuthorization(request);
    partRequest_ = request;
    partRequest_.body.clear();  // one copy of the part's bytes is enough
    partTask_ = KS3Client::sendAsync(std::move(request), weak_from_this(), queue_);
}

void KS3Upload::requestDidCompleteWithResponse(const KS3Request& request, const pf::HttpResponse& response) {
    if (request.kind == KS3Request::Kind::WholeObject) {
        console(response.statusCode == 200 ? "单块上传成功" : "单块上传失败");
        return;
    }
    if (request.kind != KS3Request::Kind::UploadPart || finished_ || !running_) return;
    partTask_.reset();
    if (abandoned()) {
        running_ = false;
        return;
    }
    if (retryPart(request.partNumber, response)) return;
    // A part counts only when the service took it and named it.
    std::string etag = response.header("ETag");
    if (!response.isSuccessStatus() || etag.empty()) {
        console("part " + std::to_string(request.partNumber) + " refused: status " + std::to_string(response.statusCode));
        finish(false, std::nullopt, "文件分块上传失败");
        return;
    }
    acceptedParts_.push_back({request.partNumber, etag});
    partRetries_ = 0;
    uploadNum_ += 1;
    if (uploadNum_ > totalNum_)
        uploadFinish();
    else
        uploadWithPartNumber(uploadNum_);
}

void KS3Upload::requestDidFailWithError(const KS3Request& request, const pf::HttpResponse& error) {
    if (request.kind != KS3Request::Kind::UploadPart || finished_ || !running_) return;
    partTask_.reset();
    if (abandoned()) {
        running_ = false;
        return;
    }
    if (retryPart(request.partNumber, error)) return;
    finish(false, std::nullopt, error.errorText.empty() ? std::string(pf::httpErrorKindName(error.error)) : error.errorText);
}

bool KS3Upload::retryPart(std::int64_t partNumber, const pf::HttpResponse& response) {
    if (!isWorthRetrying(response) || partRetries_ >= kRetries) return false;
    ++partRetries_;
    const double pause = retryPause(partRetries_);
    console("part " + std::to_string(partNumber) + " failed (" +
            (response.ok() ? std::to_string(response.statusCode) : response.errorText) + "), again in " +
            std::to_string(pause) + " s");
    std::weak_ptr<KS3Upload> weak = weak_from_this();
    queue_->after(pause, [weak, partNumber] {
        auto self = weak.lock();
        if (!self || self->finished_ || !self->running_) return;
        if (self->abandoned()) {
            self->running_ = false;
            return;
        }
        self->uploadWithPartNumber(partNumber);
    });
    return true;
}

void KS3Upload::requestDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(const KS3Request& request,
                                                                                 std::int64_t,
                                                                                 std::int64_t totalBytesWritten,
                                                                                 std::int64_t) {
    if (request.kind != KS3Request::Kind::UploadPart || finished_ || abandoned() || !progressBlock_) return;
    std::int64_t start = (request.partNumber - 1) * filePartLength_;
    std::int64_t partLength = std::max<std::int64_t>(0, fileSize_ - start);
    if (request.partNumber < totalNum_) partLength = std::min(partLength, filePartLength_);
    std::int64_t written = std::clamp<std::int64_t>(totalBytesWritten, 0, partLength);
    progressBlock_(start + written, fileSize_, static_cast<double>(written) / 1000.0);
}

void KS3Upload::uploadFinish() {
    if (abandoned()) {
        running_ = false;
        return;
    }
    std::shared_ptr<KS3MultipartUpload> record = multipartUpload();

    KS3Request list = KS3Client::listPartsRequest(record);
    list.authorization = KS3Util::getAuthorization(list);
    pf::HttpResponse listed = sendSyncWithRetries(list);
    if (abandoned()) {
        running_ = false;
        return;
    }
    std::string listedText = "listed parts:";
    for (const auto& p : KS3Client::partsFromListResponse(listed.body))
        listedText += " " + std::to_string(p.partNumber) + "=" + p.etag;
    console(listedText);

    // Joined from the ETags the service gave for each part we sent.
    KS3Request complete = KS3Client::completeRequest(record);
    for (const auto& p : acceptedParts_) KS3Client::addPart(complete, p.partNumber, p.etag);
    complete.authorization = KS3Util::getAuthorization(complete);
    pf::HttpResponse answer = sendSyncWithRetries(complete);
    console("complete answer: " + answer.body);

    bool allParts = static_cast<std::int64_t>(acceptedParts_.size()) == totalNum_;
    const bool stored = allParts && answer.ok() && answer.statusCode == 200;
    if (!stored && abandoned()) {
        running_ = false;
        return;
    }
    if (stored) {
        uploadNum_ = 0;
        finish(true, fileUrl_, "文件分块上传成功");
    } else {
        finish(false, std::nullopt, "文件分块上传失败");
    }
}

void KS3Upload::finish(bool success, const std::optional<std::string>& address, const std::string& info) {
    if (finished_) return;
    finished_ = true;
    running_ = false;
    fileHandle_.close();
    partTask_.reset();
    // A failed multipart upload is dropped on the service with the parts it holds.
    if (!success) {
        if (auto record = multipartUpload()) {
            KS3Request abort = KS3Client::abortRequest(record);
            abort.authorization = KS3Util::getAuthorization(abort);
            KS3Client::sendAsync(std::move(abort), {}, pf::DispatchQueue::global());
        }
    }
    // One-shot: dropping the callbacks also frees whatever they hold.
    auto complete = std::move(completeBlock_);
    completeBlock_ = nullptr;
    progressBlock_ = nullptr;
    if (complete) complete(success, address, info);
}

}  // namespace kvr
