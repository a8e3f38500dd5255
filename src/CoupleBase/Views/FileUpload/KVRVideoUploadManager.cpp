/*
 * Sends the replay files of lessons to cloud storage, one lesson at a time, and moves each
 * lesson's database row through its statuses. A lesson is a job in uploadArray_; uploadFiles turns
 * its unsent files into operations on one queue, and a running operation blocks its thread until
 * the storage client answers. Reports come back through fileProgress and fileComplete, which keep
 * the byte counts under mutex_ and pass row changes and callers' blocks to the main thread. A
 * lesson counted whole goes to kStored, then to kReported once the server accepts the news. The
 * next lesson is looked for only after the finished operation has left the queue, since
 * uploadFiles starts nothing on a busy one.
 */
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"

#include <algorithm>

#include "Base/CloudStorage/KS3Upload.h"
#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/SyncPlayBackParam.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

constexpr std::uint64_t kLogUpload = 8;
constexpr const char* kFinishCourse = "cn.brelo.FinishCourse";

void toMain(std::function<void()> task) { pf::DispatchQueue::main()->async(std::move(task)); }

// The blocks run later on the main thread, not inside this call, so a completion may call back
// into the manager without meeting a half-changed state. The list is taken by value: callers empty
// the job's own list first, which is what keeps a completion from being answered twice.
void answerAll(std::vector<KVRUploadCompleteBlock> completions, bool success, const std::string& message) {
    if (completions.empty()) return;
    toMain([completions = std::move(completions), success, message] {
        for (const auto& completion : completions) completion(success, message);
    });
}

// The storage client answers on the queue that started it: one of its own, so the
// operation's thread may wait for it.
std::shared_ptr<pf::DispatchQueue> storageQueue() {
    static std::shared_ptr<pf::DispatchQueue> queue = pf::DispatchQueue::serial("KVR.replayUpload.storage");
    return queue;
}

bool saveRow(const std::shared_ptr<VideoUploadModel>& row) {
    return CommonalityModuleData::sharedCommonalityModuleData()->updateVideoModelToDb(row);
}

// Looks for the next lesson once what the queue runs now has gone. It starts on the main
// thread: the rows belong to it (the list reads them there), and starting sets their status.
void nextLessonOnMain(const std::shared_ptr<KVROperationQueue>& queue, std::weak_ptr<KVRVideoUploadManager> weak) {
    // The manager is held weakly through both hops and locked only when the main thread gets
    // there, so a pending look for work does not keep it alive.
    queue->afterRunning([weak = std::move(weak)] {
        toMain([weak] {
            if (auto self = weak.lock()) self->next();
        });
    });
}

}  // namespace

// ---- The job ----

void KVRVideoUploadModel::setFiles(RecordList files) {
    // The totals are added to, not reset, so this is meant to be called once per job. A stored
    // credit is clamped to its file's size: files of 100 and 50 bytes with credits of 120 and 20
    // give a sizeAll of 150 and a sizeNow of 100 + 20 = 120. Negative sizes count as 0, which
    // keeps the unsigned sums from wrapping.
    files_ = std::move(files);
    for (const auto& f : files_) {
        if (!f) continue;
        sizeAll_ += static_cast<std::uint64_t>(std::max<std::int64_t>(0, f->size()));
        sizeNow += static_cast<std::uint64_t>(std::clamp<std::int64_t>(f->uploadBuffer(), 0, std::max<std::int64_t>(0, f->size())));
    }
}

// The file name is the key, so names must differ within a lesson; files without a name share the
// empty key and count as one.
bool KVRVideoUploadModel::isSent(const PlaybackFileModel& file) const {
    return sent_.count(file.fileName().value_or("")) > 0;
}

void KVRVideoUploadModel::markSent(const PlaybackFileModel& file) { sent_.insert(file.fileName().value_or("")); }

// ---- One file ----

std::shared_ptr<KVRVideoUploadOperation> KVRVideoUploadOperation::uploadProgressCompletion(
    const std::shared_ptr<PlaybackFileModel>& record, KVRUploadProgressBlock progress, KVRUploadCompleteBlock complete) {
    std::shared_ptr<KVRVideoUploadOperation> op(new KVRVideoUploadOperation());
    op->playbackFileModel_ = record;
    op->progressBlock_ = std::move(progress);
    op->completeBlock_ = std::move(complete);
    if (record) {
        auto base = PlaybackManagerBase::initPathWithCourseId(record->courseId().value_or(""));
        const std::string name = record->fileName().value_or("");
        op->filePath_ = base->getFullPathWithFileName(name);
        op->fileKey_ = base->getUploadFileNameKey(name);
    }
    return op;
}

// Holds the queue's thread until the file has ended, which is how the queue knows the file is
// still in progress. An answer that comes before the wait begins is not lost: finish() sets state_
// under the same mutex and the wait checks it before sleeping.
void KVRVideoUploadOperation::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cancelled before its turn: it leaves without calling completeBlock_.
        // KVRVideoUploadManager::cancel answers the waiting callers itself, and a pause leaves
        // them waiting.
        if (cancelled_) return;
    }
    upload();
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [&] { return state_ || cancelled_; });
}

// Each path out of here must either call finish() or leave cancelled_ set, or start() would wait
// for ever. The paths that end at once report first and finish after, in the same order as the
// storage client's answer.
void KVRVideoUploadOperation::upload() {
    auto record = playbackFileModel_;
    if (!record || filePath_.empty() || fileKey_.empty()) {
        if (completeBlock_) completeBlock_(false, "文件不存在");
        finish();
        return;
    }
    // An empty file (a lesson without chat lines) has nothing to store; the reader takes
    // a missing file as empty.
    if (pf::FileManager::fileExistsAtPath(filePath_) && pf::FileManager::fileSizeAtPath(filePath_) == 0 &&
        record->size() == 0) {
        // The record is saved with a credit of 0 of 0 bytes, and the end is reported as a success,
        // so the manager marks the file as sent like any other.
        record->setUploadBuffer(0);
        updatePlayBackFileModel(record);
        if (completeBlock_) completeBlock_(true, "");
        finish();
        return;
    }
    // The operation keeps the upload in ks3Upload_, so the upload's callbacks hold the operation
    // only weakly; strong captures would let the two keep each other alive.
    std::weak_ptr<KVRVideoUploadOperation> weak = shared_from_this();
    auto upload = KS3Upload::initWithPathAndKeyAndProgressAndComplete(
        filePath_, fileKey_,
        [weak](std::int64_t sent, std::int64_t total, double rate) {
            auto self = weak.lock();
            // A total of 0 or less gives no fraction, and the division below would be by zero.
            if (!self || total <= 0 || !self->progressBlock_) return;
            self->progressBlock_(static_cast<float>(sent) / static_cast<float>(total), rate);
        },
        [weak, record](bool success, const std::optional<std::string>& address, const std::string& info) {
            auto self = weak.lock();
            if (!self) return;
            if (success) {
                // The record gets its address and full credit before completeBlock_ runs, because
                // fileComplete adds up the files' uploadBuffer values to decide whether the lesson
                // is whole.
                record->setUrl(address);
                record->setUploadBuffer(record->size());
                updatePlayBackFileModel(record);
            }
            // Reporting comes before finish(), which wakes start(): the operation is thus still in
            // the queue while fileComplete runs, and fileComplete counts on that.
            if (self->completeBlock_) self->completeBlock_(success, info);
            self->finish();
        });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A cancel that came after the check in start() ends here. ks3Upload_ stays empty, nothing
        // is sent, and the wait in start() returns at once because cancelled_ is set.
        if (cancelled_) return;
        ks3Upload_ = upload;
    }
    storageQueue()->async([upload] { upload->upload(); });
}

void KVRVideoUploadOperation::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = true;
    ks3Upload_.reset();
    wake_.notify_all();
}

// ks3Upload_ marks the point of no return: until upload() has set it under this mutex a cancel
// takes effect, after that the file runs on to its answer.
void KVRVideoUploadOperation::cancleUpload() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A running file goes on to its end and reports; only what is queued behind it stops.
    if (!ks3Upload_) cancelled_ = true;
    wake_.notify_all();
}

void KVRVideoUploadOperation::updatePlayBackFileModel(const std::shared_ptr<PlaybackFileModel>& record) {
    PlaybackFileModule::saveToDBWithPlaybackFileModel(record);
}

// ---- The manager ----

std::shared_ptr<KVRVideoUploadManager> KVRVideoUploadManager::shareVideoUploadManager() {
    static std::shared_ptr<KVRVideoUploadManager> shared(new KVRVideoUploadManager());
    return shared;
}

std::shared_ptr<KVROperationQueue> KVRVideoUploadManager::operationQueueMain() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!queue_) queue_ = KVROperationQueue::create("KVR.replayUpload");
    return queue_;
}

std::size_t KVRVideoUploadManager::uploadCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return uploadArray_.size();
}

// Finds or makes the lesson's job and attaches the caller to it. The newest row and progress block
// replace the former ones, an empty block included, while completions pile up so that every caller
// hears the end. Returns null only for a null row.
std::shared_ptr<KVRVideoUploadModel> KVRVideoUploadManager::bindJob(const std::shared_ptr<VideoUploadModel>& row,
                                                                    KVRUploadProgressBlock progress,
                                                                    KVRUploadCompleteBlock completion) {
    auto job = addUploadModel(row);
    if (!job) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    job->videoUploadModel = row;
    job->progressBlock = std::move(progress);
    if (completion) job->completeBlocks.push_back(std::move(completion));
    return job;
}

// The explicit start: it goes straight to uploadFiles, so it also restarts a lesson whose row is
// at kFailed, which next() passes over.
void KVRVideoUploadManager::uploadProgressCompletion(const std::shared_ptr<VideoUploadModel>& row,
                                                     KVRUploadProgressBlock progress,
                                                     KVRUploadCompleteBlock completion) {
    if (auto job = bindJob(row, std::move(progress), std::move(completion))) uploadFiles(job);
}

// Attaches without insisting on this lesson. When the queue is idle, next() takes the first
// waiting job in list order, which may be another one, and skips failed lessons.
void KVRVideoUploadManager::bindUploadProgressCompletion(const std::shared_ptr<VideoUploadModel>& row,
                                                         KVRUploadProgressBlock progress,
                                                         KVRUploadCompleteBlock completion) {
    if (bindJob(row, std::move(progress), std::move(completion)) && operationQueueMain()->operationCount() == 0) next();
}

void KVRVideoUploadManager::pause() { operationQueueMain()->cancelAllOperations(); }

// The file already running still holds its job and reports later, but the job's list of
// completions is empty by then, so nobody is answered a second time.
void KVRVideoUploadManager::cancel() {
    operationQueueMain()->cancelAllOperations();
    // The lessons forgotten here are not sent: whoever waits on one hears so.
    std::vector<KVRUploadCompleteBlock> completions;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        for (const auto& job : uploadArray_) {
            for (auto& completion : job->completeBlocks) completions.push_back(std::move(completion));
            job->completeBlocks.clear();
        }
        uploadArray_.clear();
        failures_.clear();
    }
    answerAll(std::move(completions), false, "上传已取消");
}

// Starts the first job that still has bytes to send, has files and is not marked kFailed; with
// none, it drops the jobs nobody waits on. The choice is made under the lock and the start happens
// after it is released.
void KVRVideoUploadManager::next() {
    std::shared_ptr<KVRVideoUploadModel> waiting;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // A lesson that failed or was paused waits for the teacher's "继续": the screen binds
        // its rows on every reload, and restarting a failed lesson there would only fail again.
        for (const auto& job : uploadArray_)
            if (job->sizeNow < job->sizeAll() && !job->files().empty() &&
                !(job->videoUploadModel && job->videoUploadModel->status() == kFailed)) {
                waiting = job;
                break;
            }
        if (!waiting) {
            // A lesson someone has bound stays: its callers hear how it ends once it is
            // continued, or "上传已取消" from cancel.
            std::erase_if(uploadArray_, [](const auto& job) { return job->completeBlocks.empty(); });
            return;
        }
    }
    uploadFiles(waiting);
}

// Has three outcomes: the queue is busy and the search is put off, the unsent files are queued, or
// nothing is left to send and the lesson is completed at once.
void KVRVideoUploadManager::uploadFiles(const std::shared_ptr<KVRVideoUploadModel>& job) {
    if (!job) return;
    auto queue = operationQueueMain();
    std::vector<std::shared_ptr<KVROperation>> operations;
    std::weak_ptr<KVRVideoUploadManager> weak = shared_from_this();
    {
        // The check for an empty queue and addOperations below share one hold of the lock, so two
        // callers cannot both find the queue free and mix the files of two lessons.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (queue->operationCount() > 0) {
            // A file left running by a pause still holds the queue (it goes on to its end):
            // look again once what is queued now has gone, or "继续" would start nothing.
            nextLessonOnMain(queue, weak);
            return;
        }
        // The old failure text goes only when the lesson really starts; while it waits for a busy
        // queue, failureText still gives it.
        failures_.erase(job->identifier);
        auto self = shared_from_this();
        for (const auto& file : job->files()) {
            // Files sent earlier in this job's life are left out, so a lesson continued after a
            // pause or a failure goes on with the rest.
            if (!file || job->isSent(*file)) continue;
            operations.push_back(KVRVideoUploadOperation::uploadProgressCompletion(
                file, [self, job, file](double fraction, double rate) { self->fileProgress(job, file, fraction, rate); },
                [self, job, file](bool success, const std::string& message) {
                    self->fileComplete(job, file, success, message);
                }));
        }
        if (!operations.empty()) {
            // The row is set to kUploading before the operations are queued, so no file's end can
            // come first and have its status overwritten.
            uploadStatusAndModel(kUploading, job->videoUploadModel);
            queue->addOperations(operations);
            return;
        }
    }
    // Reached when each file is already sent or the lesson has none. The row is stored again and
    // the server told again, which also gives a report that failed earlier another try.
    uploadComplete(job->videoUploadModel);
    std::vector<KVRUploadCompleteBlock> completions;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        completions.swap(job->completeBlocks);
    }
    answerAll(std::move(completions), true, kNothingToUpload);
}

// Turns one file's fraction into the lesson's. Take a file of 1000 bytes credited with 250, in a
// lesson of 2000 with sizeNow at 750: a fraction of 0.5 gives a credit of 500, sizeNow grows by
// 250 to 1000, and the lesson stands at 0.5. A row with a fileSize of 2000 then shows 1000 bytes
// uploaded.
void KVRVideoUploadManager::fileProgress(const std::shared_ptr<KVRVideoUploadModel>& job,
                                         const std::shared_ptr<PlaybackFileModel>& file, double fraction, double rate) {
    KVRUploadProgressBlock progress;
    double lesson = 0;
    std::shared_ptr<VideoUploadModel> row;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const auto credit = static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(0, file->size())) *
                                                      std::clamp(fraction, 0.0, 1.0));
        // A file sent again starts from zero while its earlier credit stands. Reports below that
        // credit are dropped, so the lesson's progress pauses instead of going back and the
        // unsigned sum never has a negative step added.
        if (credit < file->uploadBuffer()) return;
        job->sizeNow += static_cast<std::uint64_t>(credit - file->uploadBuffer());
        file->setUploadBuffer(credit);
        lesson = job->sizeAll() ? std::min(1.0, static_cast<double>(job->sizeNow) / static_cast<double>(job->sizeAll())) : 0;
        row = job->videoUploadModel;
        progress = job->progressBlock;
    }
    // The row belongs to the main thread, where the list reads it; a report queued before
    // the file's end never lowers what the end set.
    toMain([row, progress, lesson, rate] {
        if (row) {
            const auto uploaded = static_cast<std::int64_t>(static_cast<double>(row->fileSize()) * lesson);
            if (uploaded > row->uploadSize()) row->setUploadSize(uploaded);
        }
        if (progress) progress(lesson, rate);
    });
}

// Runs while the reporting operation is still in the queue. The outcome is settled under the lock,
// with the completions swapped out there, and what follows is passed on after it: a failure stops
// the lesson's other files, a part waits for the rest, and a whole lesson is stored and answered.
void KVRVideoUploadManager::fileComplete(const std::shared_ptr<KVRVideoUploadModel>& job,
                                         const std::shared_ptr<PlaybackFileModel>& file, bool success,
                                         const std::string& message) {
    std::vector<KVRUploadCompleteBlock> completions;
    std::shared_ptr<VideoUploadModel> row;
    bool whole = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        row = job->videoUploadModel;
        if (success) {
            if (file) job->markSent(*file);
            // The operation has set the file's uploadBuffer to its size before reporting, so
            // the lesson's count is the sum of the files' credits (the part the progress
            // reports had not given included).
            std::uint64_t counted = 0;
            for (const auto& f : job->files())
                counted += static_cast<std::uint64_t>(
                    std::clamp<std::int64_t>(f->uploadBuffer(), 0, std::max<std::int64_t>(0, f->size())));
            // With files of 600 and 400 bytes and a last progress report at 590, the end of the
            // first raises sizeNow to 600, which is not whole; the end of the second brings it to
            // 1000 and the lesson is complete. The maximum keeps the count from falling.
            job->sizeNow = std::max(job->sizeNow, counted);
            whole = job->sizeNow >= job->sizeAll();
            if (whole) completions.swap(job->completeBlocks);
        } else {
            // One failure report per lesson; the row shows why.
            completions.swap(job->completeBlocks);
            failures_[job->identifier] = message.empty() ? "上传失败" : message;
        }
    }
    // This file's operation is still running here: the next lesson starts once it has left
    // the queue, or it would find the queue busy and never start.
    std::weak_ptr<KVRVideoUploadManager> weak = shared_from_this();
    auto nextOnceGone = [this, weak] { nextLessonOnMain(operationQueueMain(), weak); };
    auto self = shared_from_this();
    if (!success) {
        // This is put on the main thread ahead of the next() that nextOnceGone leads to, so next()
        // finds the row at kFailed and does not pick the same lesson again.
        toMain([self, row] { self->uploadFail(row); });
        answerAll(std::move(completions), false, message);
        operationQueueMain()->cancelAllOperations();
        nextOnceGone();  // the failed lesson waits for "继续"; the others need not
        return;
    }
    // The queue's count still includes the operation reporting here, so 1 means that nothing is
    // queued behind it.
    if (!whole) {
        // The last of a paused lesson's files: a lesson waiting behind it goes on.
        if (operationQueueMain()->operationCount() <= 1) nextOnceGone();
        return;
    }
    // Progress cuts the row's size down to whole bytes, so the full size is set outright before
    // the row is stored.
    toMain([self, row] {
        if (row) row->setUploadSize(row->fileSize());
        self->uploadComplete(row);
    });
    answerAll(std::move(completions), true, message);
    nextOnceGone();
}

// Tells the server that the lesson's files are stored. Only its success moves the row to kReported
// and, if asked, refreshes the lists; a failure is logged and the row keeps the status it had.
void KVRVideoUploadManager::requestVideoStatusAndRefresh(const std::shared_ptr<VideoUploadModel>& row, bool refresh) {
    if (!row) return;
    auto param = std::make_shared<SyncPlayBackParam>();
    const std::string courseId = row->courseId();
    param->setCourseId(courseId);
    param->setCourseDataUrl(PlaybackFileModule::getUpdateForServerPlaybackFilesWithCourseId(courseId));
    const nlohmann::json fields = param->toDictionary();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->syncAgoraPlayBackUrlWithParamStartSuccessFailure(
        param,
        [courseId, fields] {
            LogService::saveLocalLogWithLevelReportIdModuleKeywordTextExtendDic(
                1, 0, kLogUpload, courseId, "视频文件上传成功 开始跟服务端同步状态..", fields);
        },
        [row, refresh, courseId](const std::string&) {
            row->setStatus(kReported);
            saveRow(row);
            if (refresh) pf::NotificationCenter::defaultCenter().postNotificationName(kStatusChange, true);
            LogService::saveLocalLogWithLevelModuleKeywordText(0, kLogUpload, courseId, "视频文件上传成功 跟服务端同步状态成功");
        },
        [courseId](const std::string&) {
            LogService::saveLocalLogWithLevelModuleKeywordText(4, kLogUpload, courseId, "视频文件上传成功 跟服务端同步状态失败");
        });
}

// Asks the server first. If the lesson's replay is already there, only the local row is deleted;
// otherwise the class is ended on the server and the upload started. In that second case end
// reports success as soon as the upload has been handed over, not when the files are stored. A
// null row returns without calling end.
void KVRVideoUploadManager::handleNeedEndVideoStartEnd(const std::shared_ptr<VideoUploadModel>& row,
                                                       std::function<void()> start, KVRUploadCompleteBlock end) {
    if (!row) return;
    const std::string courseId = row->courseId();
    auto finish = [end](bool ok, const std::string& message) {
        if (end) end(ok, message);
    };
    std::weak_ptr<KVRVideoUploadManager> weak = shared_from_this();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->isUploadedPlaybackFilesWithCourseIdSuccessFailure(
        courseId,
        [weak, row, courseId, start, finish](bool uploaded) {
            if (uploaded) {
                LogService::saveLocalLogWithLevelModuleKeywordText(4, kLogUpload, courseId,
                                                                   "视频上传 立即处理 检测到已下课并上传回放数据成功");
                if (CommonalityModuleData::sharedCommonalityModuleData()->deleteVideoModelFromDb(courseId)) {
                    LogService::saveLocalLogWithLevelModuleKeywordText(4, kLogUpload, courseId, "视频上传 立即处理 删除本地记录成功");
                    finish(true, "处理成功");
                    pf::NotificationCenter::defaultCenter().postNotificationName(kStatusChange, true);
                } else {
                    LogService::saveLocalLogWithLevelModuleKeywordText(4, kLogUpload, courseId, "视频上传 立即处理 删除本地记录失败");
                    finish(false, "处理失败");
                }
                return;
            }
            LogService::saveLocalLogWithLevelModuleKeywordText(4, kLogUpload, courseId, "视频上传 立即处理 强制下课并上传视频数据");
            ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCommintClassStateStates(
                courseId, 2, start,
                [weak, row, courseId, finish](const nlohmann::json&) {
                    auto self = weak.lock();
                    if (!self) return;
                    std::int64_t more = 0;
                    for (const auto& f : PlaybackFileModule::getWillUploadFilesWithCourseId(courseId))
                        more += std::max<std::int64_t>(0, f->size());
                    // fileProgress scales uploadSize from the row's fileSize, so the files to send
                    // must be counted in it. A row at 0 with files of 300 and 200 bytes becomes
                    // 500 and shows 250 at half the lesson.
                    row->setFileSize(row->fileSize() + more);
                    row->setStatus(kUploading);
                    saveRow(row);
                    self->uploadProgressCompletion(row, nullptr, nullptr);
                    pf::NotificationCenter::defaultCenter().postNotificationName(kFinishCourse);
                    finish(true, "");
                },
                [finish](const std::string& message) { finish(false, message); });
        },
        [finish](const std::string& message) { finish(false, message); });
}

// There is one observer at a time: registering removes the former one. It is called on the main
// thread whichever thread posts the change.
void KVRVideoUploadManager::registerVideoFileObserver(std::function<void(bool)> observer) {
    removeVideoFileObserver();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        kStatusChange, [observer](const pf::Notification& n) {
            // The flag is copied out here because the notification is only borrowed for the length
            // of this call; one that carries no bool counts as false.
            const bool flag = n.objectAs<bool>(false);
            if (observer) toMain([observer, flag] { observer(flag); });
        });
}

// Gives an empty text when the lesson has no failure on record; a restart of the lesson or
// cancel() clears the entry.
std::string KVRVideoUploadManager::failureText(const std::string& courseId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto found = failures_.find(courseId);
    return found == failures_.end() ? "" : found->second;
}

void KVRVideoUploadManager::removeVideoFileObserver() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (observer_) pf::NotificationCenter::defaultCenter().removeObserver(observer_);
    // Zero stands for no observer, so a second removal does nothing.
    observer_ = 0;
}

// Takes no lock itself: the caller must hold mutex_ while the list is walked.
std::shared_ptr<KVRVideoUploadModel> KVRVideoUploadManager::findJob(const std::string& courseId) const {
    for (const auto& job : uploadArray_)
        if (job->identifier == courseId) return job;
    return nullptr;
}

std::shared_ptr<KVRVideoUploadModel> KVRVideoUploadManager::getUploadModel(const std::string& courseId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return findJob(courseId);
}

// Keeps the list to one job per lesson: the search and the insertion happen under one lock, and a
// second call for the same lesson gets the job already there. setUploadModel locks again inside,
// which the recursive mutex allows.
std::shared_ptr<KVRVideoUploadModel> KVRVideoUploadManager::addUploadModel(const std::shared_ptr<VideoUploadModel>& row) {
    if (!row) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto job = findJob(row->courseId())) return job;
    auto job = setUploadModel(row);
    uploadArray_.push_back(job);
    return job;
}

// Builds a job without listing it; addUploadModel does that. The files to send are read once,
// here, and a job already listed is returned as it is, with its files and counts.
std::shared_ptr<KVRVideoUploadModel> KVRVideoUploadManager::setUploadModel(const std::shared_ptr<VideoUploadModel>& row) {
    if (!row) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto job = findJob(row->courseId())) return job;
    auto job = std::make_shared<KVRVideoUploadModel>();
    job->identifier = row->courseId();
    job->videoUploadModel = row;
    job->setFiles(PlaybackFileModule::getWillUploadFilesWithCourseId(row->courseId()));
    return job;
}

// The row is saved before the notification goes out, so an observer that reads the database finds
// the new status.
void KVRVideoUploadManager::uploadStatusAndModel(std::int64_t status, const std::shared_ptr<VideoUploadModel>& row) {
    if (!row) return;
    row->setStatus(status);
    saveRow(row);
    pf::NotificationCenter::defaultCenter().postNotificationName(kStatusChange, true);
}

void KVRVideoUploadManager::uploadFail(const std::shared_ptr<VideoUploadModel>& row) {
    if (!row) return;
    row->setStatus(kFailed);
    saveRow(row);
}

// kStored is saved before the server is asked, so a failed request still leaves a record that the
// files themselves are in storage.
void KVRVideoUploadManager::uploadComplete(const std::shared_ptr<VideoUploadModel>& row) {
    if (!row) return;
    row->setStatus(kStored);
    saveRow(row);
    LogService::saveLocalLogWithLevelModuleKeywordText(0, kLogUpload, row->courseId(),
                                                       "视频文件上传成功 " + row->toJSONString());
    requestVideoStatusAndRefresh(row, true);
}

}  // namespace kvr
