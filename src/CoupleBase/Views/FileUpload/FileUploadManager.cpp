#include "CoupleBase/Views/FileUpload/FileUploadManager.h"

#include <cstdio>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Model/VideoUploadParam.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "CoupleBase/Views/VideoRecorder/ScreenRecorderManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "RVUtils/RVFileHelper.h"

namespace kvr {

namespace {

constexpr std::uint64_t kUploadModule = 8;

void uploadLog(std::uint64_t level, const std::string& keyword, const std::string& text) {
    LogService::saveLocalLogWithLevelModuleKeywordText(level, kUploadModule, keyword, text);
}

std::string speedText(double bytesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", bytesPerSecond / 1024.0);
    return text;
}

}  // namespace

FileUploadRequest::FileUploadRequest(std::shared_ptr<VideoUploadModel> model, std::shared_ptr<ZNUploadRequest> request)
    : uploadRequest(std::move(request)), uploadModel(std::move(model)) {
    dirId = uploadModel ? uploadModel->courseId() : "";
}

std::string RecordingFolderHooks::uploadSuccessWithPath(const std::string& relativePath) {
    // ".../new/NAME" goes to ".../old/NAME" beside it.
    auto at = relativePath.rfind("/new/");
    if (at == std::string::npos) return relativePath;
    std::string moved = relativePath.substr(0, at) + "/old/" + relativePath.substr(at + 5);
    std::string from = FileUploadManager::filePath(relativePath);
    std::string to = FileUploadManager::filePath(moved);
    pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(to), true);
    if (!pf::FileManager::moveItemAtPath(from, to)) return relativePath;
    uploadLog(0, "", "视频文件移动到已上传目录 " + moved);
    return moved;
}

FileUploadManager& FileUploadManager::shareFileUploadManager() {
    static FileUploadManager manager;
    return manager;
}

void FileUploadManager::setFolderHooks(std::shared_ptr<RecordingFolderHooks> hooks) { hooks_ = std::move(hooks); }

RecordingFolderHooks& FileUploadManager::hooks() const {
    if (hooks_) return *hooks_;
    return *ScreenRecorderManager::shareScreenRecorderManager();
}

void FileUploadManager::reset() {
    for (const auto& request : uploadArray_) {
        request->pause = true;
        if (request->uploadRequest) request->uploadRequest->pauseUpload();
    }
    uploadArray_.clear();
    failures_.clear();
    mergeNotes_.clear();
    hooks_.reset();
}

std::string FileUploadManager::filePath(const std::string& relativePath) {
    // Rows keep paths without a leading "/" below the documents folder.
    if (!relativePath.empty() && relativePath.front() == '/') return RVFileHelper::documentPath() + relativePath;
    return RVFileHelper::documentPath() + "/" + relativePath;
}

std::string FileUploadManager::failureText(const std::string& courseId) const {
    auto it = failures_.find(courseId);
    if (it != failures_.end()) return it->second;
    auto note = mergeNotes_.find(courseId);
    return note == mergeNotes_.end() ? "" : note->second;
}

void FileUploadManager::setMergeNote(const std::string& courseId, const std::string& note) {
    if (note.empty()) mergeNotes_.erase(courseId);
    else mergeNotes_[courseId] = note;
}

void FileUploadManager::store(const std::shared_ptr<VideoUploadModel>& row) const {
    CommonalityModuleData::sharedCommonalityModuleData()->updateVideoModelToDb(row);
}

void FileUploadManager::postStatusChange() const {
    pf::NotificationCenter::defaultCenter().postNotificationName(kVideoFileStatusChange, true);
}

std::shared_ptr<FileUploadRequest> FileUploadManager::getRequest(const std::shared_ptr<VideoUploadModel>& row) const {
    if (!row) return nullptr;
    for (const auto& request : uploadArray_)
        if (request->dirId == row->courseId()) return request;
    return nullptr;
}

bool FileUploadManager::isExistUpload(const std::string& courseId) const {
    for (const auto& request : uploadArray_)
        if (request->uploadModel && request->uploadModel->courseId() == courseId) return true;
    return false;
}

bool FileUploadManager::hasUploading() const {
    for (const auto& request : uploadArray_)
        if (!request->pause) return true;
    return false;
}

std::vector<std::shared_ptr<VideoUploadModel>> FileUploadManager::getUploadingArray() const {
    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    auto rows = data->loadVideoUploadListByStatus(kVideoUploadSending);
    auto waiting = data->loadVideoUploadListByStatus(kVideoUploadWaiting);
    rows.insert(rows.end(), waiting.begin(), waiting.end());
    return rows;
}

std::int64_t FileUploadManager::getUploadType(const std::shared_ptr<VideoUploadModel>& row) const {
    auto request = getRequest(row);
    if (!request || !request->uploadRequest) return 4;
    return request->uploadRequest->getStatus();
}

void FileUploadManager::upload(const std::shared_ptr<VideoUploadModel>& row, ProgressBlock progress,
                               CompleteBlock completion) {
    if (!row) return;
    if (getRequest(row)) return bindUpload(row, std::move(progress), std::move(completion));
    std::string full = filePath(row->filePath());
    if (row->filePath().empty() || !RVFileHelper::isExistsFile(full)) {
        uploadLog(4, row->courseId(), "视频文件不存在：" + full);
        return;
    }
    auto transfer = ZNUploadRequest::requestWithSourcePath(full);
    transfer->testEnvironment = true;
    insertToArray(row, transfer, std::move(progress), std::move(completion));
}

void FileUploadManager::insertToArray(const std::shared_ptr<VideoUploadModel>& row,
                                      const std::shared_ptr<ZNUploadRequest>& transfer, ProgressBlock progress,
                                      CompleteBlock completion) {
    auto request = std::make_shared<FileUploadRequest>(row, transfer);
    request->progressBlock = std::move(progress);
    request->completeBlock = std::move(completion);
    if (hasUploading()) {
        request->pause = true;
        row->setStatus(kVideoUploadWaiting);
    } else {
        row->setStatus(kVideoUploadSending);
    }
    store(row);
    uploadArray_.push_back(request);
    startUpload(request);
}

void FileUploadManager::bindUpload(const std::shared_ptr<VideoUploadModel>& row, ProgressBlock progress,
                                   CompleteBlock completion) {
    auto request = getRequest(row);
    if (!request) return;
    request->progressBlock = std::move(progress);
    request->completeBlock = std::move(completion);
    if (!request->uploadRequest) return;
    std::weak_ptr<FileUploadRequest> weak = request;
    request->uploadRequest->bindUploadWithProgress(
        [this, weak](const std::string&, double p, double s) {
            if (auto q = weak.lock()) handleProgress(q, p, s);
        },
        [this, weak](const std::optional<ZNUploadError>& error, const std::optional<std::string>& url, std::int64_t id,
                     const std::string&) {
            if (auto q = weak.lock()) handleCompletion(q, error, url.value_or(""), id);
        });
}

void FileUploadManager::startUpload(const std::shared_ptr<FileUploadRequest>& request) {
    if (!request->uploadRequest || request->pause) return;
    // A transfer that is already sending is not started twice.
    if (request->started && request->uploadRequest->getStatus() == ZNUploadRequest::kStateUploading) return;
    request->started = true;
    if (request->uploadModel) failures_.erase(request->uploadModel->courseId());
    auto parameters = std::make_shared<UploadParameters>(UploadParameters{
        {"bizSystem", "kvr"}, {"productCode", "kvr"}, {"dirId", "0"}, {"userId", "1"}, {"isRandomName", "false"}});
    auto transfer = request->uploadRequest;
    transfer->printUploadLog([](const std::string& message, const std::string& fid) {
        uploadLog(1, "video_upload_" + fid, message);
    });
    std::weak_ptr<FileUploadRequest> weak = request;
    auto progress = [this, weak](const std::string&, double p, double s) {
        if (auto q = weak.lock()) handleProgress(q, p, s);
    };
    auto completion = [this, weak](const std::optional<ZNUploadError>& error, const std::optional<std::string>& url,
                                   std::int64_t id, const std::string&) {
        if (auto q = weak.lock()) handleCompletion(q, error, url.value_or(""), id);
    };
    pf::DispatchQueue::global()->async([transfer, parameters, progress, completion] {
        transfer->uploadWithParameters(parameters, progress, completion);
    });
}

void FileUploadManager::handleProgress(const std::shared_ptr<FileUploadRequest>& request, double progress,
                                       double speed) {
    request->progress = progress;
    request->speed = speed;
    if (request->pause && request->uploadRequest &&
        request->uploadRequest->getStatus() == ZNUploadRequest::kStateUploading) {
        request->uploadRequest->pauseUpload();
        if (request->uploadModel) {
            request->uploadModel->setStatus(kVideoUploadWaiting);
            store(request->uploadModel);
        }
        return;
    }
    if (request->progressBlock) request->progressBlock(progress, speed);
}

void FileUploadManager::handleCompletion(const std::shared_ptr<FileUploadRequest>& request,
                                         std::optional<ZNUploadError> error, const std::string& fileUrl,
                                         std::int64_t fileId) {
    if (fileId < 1 && !error) error = ZNUploadError{0, "fileId不合法"};
    if (fileId < 1 && error && error->message.empty()) error->message = "fileId不合法";
    auto row = request->uploadModel;
    if (error && request->pause) return;
    if (error && row) {
        failures_[row->courseId()] = error->message;
        row->setStatus(kVideoUploadWaiting);
        row->setUploadSize(static_cast<std::int64_t>(request->progress * double(row->fileSize())));
        store(row);
        uploadLog(4, row->courseId(), "视频文件上传失败 " + error->message);
    }
    if (request->completeBlock) {
        auto block = request->completeBlock;
        pf::DispatchQueue::main()->async([block, error, fileUrl, fileId] { block(error, fileUrl, fileId); });
    }
    if (!error && row) uploadComplete(row, fileUrl, fileId);
    removeFromArray(request);
    next();
}

void FileUploadManager::uploadComplete(const std::shared_ptr<VideoUploadModel>& row, const std::string& fileUrl,
                                       std::int64_t fileId) {
    row->setFilePath(hooks().uploadSuccessWithPath(row->filePath()));
    row->setStatus(kVideoUploadSentNotReported);
    row->setUploadSize(row->fileSize());
    row->setFileUrl(fileUrl);
    row->setFileId(fileId);
    store(row);
    uploadLog(0, row->courseId(), "视频文件上传成功 " + row->toJSONString());
    requestVideoStatus(row, true);
}

void FileUploadManager::requestVideoStatus(const std::shared_ptr<VideoUploadModel>& row, bool refresh) {
    if (!row) return;
    auto param = VideoUploadParam::create();
    param->setCourseId(row->courseId());
    param->setVideoName(row->fileTitle());
    param->setVideoUrl(row->fileUrl());
    param->setVideoId(std::to_string(row->fileId()));
    param->setVideoOrder(1);
    param->setStatus(2);
    std::string courseId = row->courseId();
    CommonalityModuleData::sharedCommonalityModuleData()->requestCommitVideoInfoStartSuccessFailure(
        param, [courseId] { uploadLog(0, courseId, "视频文件上传成功 开始跟服务端同步状态.."); },
        [this, row, refresh, courseId](const nlohmann::json&) {
            row->setStatus(kVideoUploadDone);
            store(row);
            if (refresh) postStatusChange();
            uploadLog(0, courseId, "视频文件上传成功 跟服务端同步状态成功");
        },
        [courseId](const std::string&) { uploadLog(4, courseId, "视频文件上传成功 跟服务端同步状态失败"); });
}

void FileUploadManager::handleNeedEndVideo(const std::shared_ptr<VideoUploadModel>& row, StartBlock start,
                                           EndBlock end) {
    if (!row) return;
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCommintClassStateStates(
        row->courseId(), 2, [start] { if (start) start(); },
        [this, row, end](const nlohmann::json&) {
            pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.FinishCourse");
            row->setStatus(kVideoUploadNeedsRepair);
            store(row);
            hooks().repaireFile(row);
            if (end) end(true, "");
        },
        [end](const std::string& message) {
            if (end) end(false, message);
        });
}

void FileUploadManager::removeFromArray(const std::shared_ptr<FileUploadRequest>& request) {
    for (auto it = uploadArray_.begin(); it != uploadArray_.end(); ++it) {
        if (*it != request) continue;
        request->pause = true;
        if (request->uploadRequest && request->uploadRequest->getStatus() == ZNUploadRequest::kStateUploading)
            request->uploadRequest->pauseUpload();
        uploadArray_.erase(it);
        return;
    }
}

void FileUploadManager::pause(const std::shared_ptr<VideoUploadModel>& row) {
    auto request = getRequest(row);
    if (request) removeFromArray(request);
    next();
}

void FileUploadManager::next() {
    if (uploadArray_.empty() || hasUploading()) return;
    auto request = uploadArray_.front();
    request->pause = false;
    if (request->uploadModel) {
        request->uploadModel->setStatus(kVideoUploadSending);
        store(request->uploadModel);
    }
    request->started = false;
    startUpload(request);
    postStatusChange();
}

void FileUploadManager::stopAllRequest() {
    uploadLog(0, "", "暂停所有视频文件上传");
    for (const auto& request : uploadArray_) {
        request->pause = true;
        if (request->uploadRequest) request->uploadRequest->pauseUpload();
        if (auto row = request->uploadModel) {
            row->setSpeed(speedText(request->speed));
            row->setUploadSize(static_cast<std::int64_t>(request->progress * double(row->fileSize())));
            row->setStatus(kVideoUploadWaiting);
            store(row);
        }
    }
}

void FileUploadManager::stopUpload() {
    stopAllRequest();
    uploadLog(0, "", "清空视频文件上传队列");
    uploadArray_.clear();
}

void FileUploadManager::resume(const std::shared_ptr<VideoUploadModel>& row, ProgressBlock progress,
                               CompleteBlock completion) {
    stopAllRequest();
    auto request = getRequest(row);
    if (request) {
        uploadArray_.erase(std::find(uploadArray_.begin(), uploadArray_.end(), request));
        uploadArray_.insert(uploadArray_.begin(), request);
        request->pause = false;
        if (request->uploadModel) {
            request->uploadModel->setStatus(kVideoUploadSending);
            store(request->uploadModel);
        }
        bindUpload(row, std::move(progress), std::move(completion));
        // A transfer paused mid-block goes on where the service stands; one that failed
        // starts over with a new transfer, which the service's block map resumes too.
        if (request->uploadRequest && request->uploadRequest->error()) {
            request->uploadRequest = ZNUploadRequest::requestWithSourcePath(request->uploadRequest->sourcePath());
            request->uploadRequest->testEnvironment = true;
        }
        request->started = false;
        startUpload(request);
    } else {
        upload(row, std::move(progress), std::move(completion));
    }
    postStatusChange();
}

void FileUploadManager::autoUpload(bool reload) {
    uploadLog(0, "", std::string("开始视频文件自动上传  重新加载数据[") + (reload ? "YES" : "NO") + "]");
    if (!reload) return next();
    stopAllRequest();
    uploadArray_.clear();
    if (CommonalityModuleData::sharedCommonalityModuleData()->updateVideoWithUploadError()) {
        std::fprintf(stderr, "%s[行号:%d] 修复上传视频数据成功\n", __func__, __LINE__);
        hooks().removeVideoParts();
    } else {
        std::fprintf(stderr, "%s[行号:%d] 修复上传视频数据失败\n", __func__, __LINE__);
    }
    if (!NetworkHelper::sharedNetworkHelper()->isNetworkWifi()) {
        std::fprintf(stderr, "%s[行号:%d] 非wifi网络下不自动上传\n", __func__, __LINE__);
        return;
    }
    for (const auto& row : getUploadingArray())
        upload(row, nullptr, [](const std::optional<ZNUploadError>&, const std::string&, std::int64_t) {});
}

}  // namespace kvr
