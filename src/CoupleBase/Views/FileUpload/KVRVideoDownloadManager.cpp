/*
 * Turns a list of replay files into transfers on one of three serial queues and reports the
 * combined progress and outcome of the list. A request becomes a job; downloadFilesDownloadType
 * counts the files already on disk and queues the rest, fileProgress and fileComplete feed the
 * job's counters, and endJob delivers the result. Default jobs stay in downloadArray_ and run only
 * while their lesson is marked in downloadDictionary_, so clearing the marks stops a run that is
 * still being prepared. Fast and background jobs are built per request and kept out of that list.
 * mutex_ guards the lists and counters, and caller callbacks are posted to the main queue without
 * it held.
 */
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"

#include <algorithm>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "CoupleBase/Views/FileUpload/KVROperationQueue.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

namespace {

// Posts the task instead of calling it in place, so a caller's callback does not run inside the
// manager's own call or under its locks.
void onMain(std::function<void()> task) { pf::DispatchQueue::main()->async(std::move(task)); }

void postStatusChange() {
    onMain([] { pf::NotificationCenter::defaultCenter().postNotificationName(KVRVideoDownloadManager::kStatusChange, true); });
}

// The offline-lessons list shows a dot until it is looked at.
void raiseUnseenDownloadFlag() { FileDownloadMessageManager::newUnReadMessage(); }

// A file under its final name counts as fetched when its size is the listed one (or
// no size is listed): a cut copy is fetched again rather than counted.
bool isPresent(const PlaybackFileModel& file) {
    auto base = PlaybackManagerBase::initPathWithCourseId(file.courseId().value_or(""));
    const std::string path = base->getFullPathWithFileName(file.fileName().value_or(""));
    if (path.empty() || !pf::FileManager::fileExistsAtPath(path) || pf::FileManager::isDirectoryAtPath(path)) return false;
    // With a listed size of 1000, a file of 999 bytes is fetched again and one of 1000 is kept; a
    // listed size of 0 accepts whatever file is there.
    return file.size() <= 0 || static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(path)) == file.size();
}

}  // namespace

// ---- The job ----

void KVRVideoDownloadModel::setFiles(RecordList files) {
    files_ = std::move(files);
    sizeAll_ = 0;
    // Files without a known size add nothing to the total, so they count towards completion but
    // not towards the progress fraction.
    for (const auto& f : files_)
        if (f && f->size() > 0) sizeAll_ += f->size();
}

double KVRVideoDownloadModel::getProgress() const {
    if (sizeAll_ <= 0) return 0;
    // With sizeNow 150 and sizeAll_ 200 this gives 0.75. The caller holds the manager's mutex_,
    // because transfers change sizeNow from another thread.
    return std::min(1.0, static_cast<double>(sizeNow) / static_cast<double>(sizeAll_));
}

bool KVRVideoDownloadModel::getDownloadFinishStatus() {
    // Files are counted, not bytes, so files of unknown size can still complete a job. With three
    // files the third count answers true and sets the counter back to 0, so asking again answers
    // false and the end is handled once per run. Counting and asking belong under one hold of
    // mutex_.
    if (finishFileCount != static_cast<std::int64_t>(files_.size())) return false;
    finishFileCount = 0;
    return true;
}

// ---- The manager ----

std::shared_ptr<KVRVideoDownloadManager> KVRVideoDownloadManager::shareVideoDownloadManager() {
    // The constructor is private, which rules out make_shared. The instance has to be owned by a
    // shared_ptr because the asynchronous paths call shared_from_this.
    static std::shared_ptr<KVRVideoDownloadManager> shared(new KVRVideoDownloadManager());
    return shared;
}

std::shared_ptr<KVROperationQueue> KVRVideoDownloadManager::operationQueueMain() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Created on first use under the lock, so two threads asking at once get the same queue. The
    // same holds for the two queues below.
    if (!queueMain_) queueMain_ = KVROperationQueue::create("KVR.replayDownload.default");
    return queueMain_;
}

std::shared_ptr<KVROperationQueue> KVRVideoDownloadManager::operationQueueTemp() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!queueTemp_) queueTemp_ = KVROperationQueue::create("KVR.replayDownload.fast");
    return queueTemp_;
}

std::shared_ptr<KVROperationQueue> KVRVideoDownloadManager::operationQueueAsync() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!queueAsync_) queueAsync_ = KVROperationQueue::create("KVR.replayDownload.background");
    return queueAsync_;
}

std::shared_ptr<KVROperationQueue> KVRVideoDownloadManager::queueOf(std::int64_t type) {
    switch (type) {
        case kDefault: return operationQueueMain();
        case kFast: return operationQueueTemp();
        case kBackground: return operationQueueAsync();
        // An unknown type yields null, and the callers that take a type return without doing
        // anything.
        default: return nullptr;
    }
}

std::size_t KVRVideoDownloadManager::downloadCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return downloadArray_.size();
}

void KVRVideoDownloadManager::clearDownloadModels() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    downloadArray_.clear();
}

void KVRVideoDownloadManager::downLoadProgressCompletion(const std::string& courseId, ProgressBlock progress,
                                                         CompleteBlock completion) {
    // The mark goes in before the request, because the reply is used only while it is still set. A
    // default cancel during the fetch clears it, and the late file list is then ignored.
    setDictValueForCourseId(true, courseId);
    std::weak_ptr<KVRVideoDownloadManager> weak = shared_from_this();
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestOfflinePlaybackFilesWithCourseIdSuccessFailure(
        courseId,
        [weak, courseId, progress, completion](const RecordList& files) {
            auto self = weak.lock();
            if (!self || !self->getDictValueWithCourseId(courseId)) return;
            self->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, nullptr, progress, completion);
        },
        [completion](const std::string& message) {
            if (completion) onMain([completion, message] { completion(false, message); });
        });
}

void KVRVideoDownloadManager::downLoadWithFilesBeginBlockOnDownloadProgressCompletion(const RecordList& files,
                                                                                      StartBlock start,
                                                                                      ProgressBlock progress,
                                                                                      CompleteBlock completion) {
    auto self = shared_from_this();
    // Leaves the caller's thread, since downloadFiles checks the disk and updates the lesson row.
    // This path does not set the wanted mark: a lesson that is not marked is added to
    // downloadArray_ and stays waiting until resume or next picks it up.
    pf::DispatchQueue::global()->async([self, files, start, progress, completion] {
        auto job = self->addDownloadModel(files);
        if (!job) return;
        bool hasCompletion = false;
        {
            // A job found by lesson id may already be running, so its callbacks are exchanged
            // under the lock that reportProgress and endJob take to read them.
            std::lock_guard<std::recursive_mutex> lock(self->mutex_);
            job->startBlock = start;
            job->progressBlock = progress;
            job->completeBlock = completion;
            hasCompletion = static_cast<bool>(completion);
        }
        self->downloadFiles(job);
        if (!hasCompletion) postStatusChange();
    });
}

void KVRVideoDownloadManager::runFreshJob(const RecordList& files, StartBlock start, ProgressBlock progress,
                                          CompleteBlock completion, std::int64_t type) {
    auto self = shared_from_this();
    std::uint64_t generation = 0;
    if (type == kFast) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // The number is taken on the calling thread, so it follows the order of the calls and not
        // the order in which the global queue runs them. If request A gets 5 and B gets 6, A sees
        // 5 against 6 whenever it runs and is answered as cancelled.
        generation = ++fastGeneration_;
    }
    pf::DispatchQueue::global()->async([self, files, start, progress, completion, type, generation] {
        auto job = std::make_shared<KVRVideoDownloadModel>();
        job->identifier = getId(files);
        job->setFiles(files);
        job->startBlock = start;
        job->progressBlock = progress;
        job->completeBlock = completion;
        // Declared outside the branch so that the lock lasts until downloadFilesDownloadType has
        // returned and the transfers are queued. For a background request it stays empty and locks
        // nothing.
        std::unique_lock<std::mutex> starting;
        if (type == kFast) {
            // Requests run on a concurrent queue: an older one that comes late is dropped,
            // and one that came in ahead of the newest is cancelled under it.
            starting = std::unique_lock<std::mutex>(self->fastStart_);
            bool superseded = false;
            {
                std::lock_guard<std::recursive_mutex> lock(self->mutex_);
                superseded = generation != self->fastGeneration_;
            }
            if (superseded) {
                self->endJob(job, false, kCancelled, type);
                return;
            }
            // Cancels the fast queue only. cancelWithOutAsync would go through dropPendingFast,
            // which locks fastStart_ again on this thread and would deadlock.
            self->cancelWithDownloadType(kFast);
        }
        self->downloadFilesDownloadType(job, type);
    });
}

void KVRVideoDownloadManager::fastDownLoadBeginBlockOnDownloadProgressCompletion(const RecordList& files,
                                                                                 StartBlock start,
                                                                                 ProgressBlock progress,
                                                                                 CompleteBlock completion) {
    // Runs before runFreshJob takes its number: the cancel raises fastGeneration_ as well, so the
    // other order would make this request drop itself.
    cancelWithOutAsync();
    runFreshJob(files, std::move(start), std::move(progress), std::move(completion), kFast);
}

void KVRVideoDownloadManager::asyncDownloadBeginBlockOnDownloadProgressCompletion(const RecordList& files,
                                                                                  StartBlock start,
                                                                                  ProgressBlock progress,
                                                                                  CompleteBlock completion) {
    // Clears just the default queue. If a fast transfer is still counted when the job starts,
    // downloadFilesDownloadType refuses it and the caller is answered with kRefused.
    cancel();
    runFreshJob(files, std::move(start), std::move(progress), std::move(completion), kBackground);
}

void KVRVideoDownloadManager::resume(const std::string& courseId) {
    if (getDictValueWithCourseId(courseId)) return;
    // Has to come before the mark is set below, because cancelling the default queue clears the
    // marks of all lessons, this one included.
    cancel();
    auto job = getDownloadModel(courseId);
    if (!job) {
        // The lesson has no job yet, so its file list is requested first and the job is made when
        // the list arrives.
        downLoadProgressCompletion(courseId, nullptr, nullptr);
        return;
    }
    setDictValueForCourseId(true, courseId);
    auto self = shared_from_this();
    pf::DispatchQueue::global()->async([self, job] { self->downloadFiles(job); });
}

void KVRVideoDownloadManager::resumeProgressCompletion(const std::string& courseId, ProgressBlock progress,
                                                       CompleteBlock completion) {
    if (auto job = getDownloadModel(courseId)) {
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            // Replaced before resume, which returns early for a lesson that is already wanted. A
            // running download therefore goes on and reports to the new callbacks.
            job->progressBlock = std::move(progress);
            job->completeBlock = std::move(completion);
        }
        resume(courseId);
        return;
    }
    if (getDictValueWithCourseId(courseId)) return;
    cancel();
    downLoadProgressCompletion(courseId, std::move(progress), std::move(completion));
}

void KVRVideoDownloadManager::bindDownLoadWithIdProgressCompletion(const std::string& courseId,
                                                                   ProgressBlock progress, CompleteBlock completion) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Only lessons in downloadArray_ can be bound; for an unknown id nothing happens and the
    // callbacks are dropped. Passing empty functions detaches the earlier ones while the download
    // continues.
    if (auto job = findJob(courseId)) {
        job->progressBlock = std::move(progress);
        job->completeBlock = std::move(completion);
    }
}

void KVRVideoDownloadManager::bindDownLoadProgressCompletion(const RecordList& files, ProgressBlock progress,
                                                             CompleteBlock completion) {
    bindDownLoadWithIdProgressCompletion(getId(files), std::move(progress), std::move(completion));
}

void KVRVideoDownloadManager::cancelWithDownloadType(std::int64_t type) { cancelQueue(type, ""); }

void KVRVideoDownloadManager::cancelQueue(std::int64_t type, const std::string& sparedCourseId) {
    auto queue = queueOf(type);
    if (!queue) return;
    if (type == kDefault) {
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            // The marks go first: a default run still checking its files on another thread tests
            // its mark for each file and once more before queueing, and stops there. Clearing
            // covers all lessons, not just those with queued transfers.
            downloadDictionary_.clear();
        }
        // Every lesson waiting in the default queue is paused, the running one included;
        // a lesson that just failed keeps its failure.
        for (const auto& op : queue->operations()) {
            auto transfer = std::dynamic_pointer_cast<KVRVideoDownloadOperation>(op);
            if (!transfer || !transfer->playbackFileModel()) continue;
            const std::string courseId = transfer->playbackFileModel()->courseId().value_or("");
            // fileComplete passes the lesson whose failure caused this cancel. Without the
            // exception its remaining transfers would change the row from failed back to waiting.
            if (!sparedCourseId.empty() && courseId == sparedCourseId) continue;
            setCourseVideoStatusAndCourseIdDownloadType(kStatusWaiting, courseId, kDefault);
        }
    } else {
        // The request is answered before its transfers are cancelled, so the caller gets
        // kCancelled. Whatever the transfers report while they end then finds the job answered and
        // is ignored by endJob.
        answerCancelled(type);
    }
    queue->cancelAllOperations();
}

void KVRVideoDownloadManager::answerCancelled(std::int64_t type) {
    std::shared_ptr<KVRVideoDownloadModel> job;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto& running = type == kFast ? runningFast_ : runningBackground_;
        // Swapping empties the slot under the lock, so of two simultaneous cancels only one gets
        // the job. After an ordinary failure endJob has already emptied it, and nothing is
        // answered here.
        job.swap(running);
    }
    if (job) endJob(job, false, kCancelled, type);
}

void KVRVideoDownloadManager::dropPendingFast() {
    // Waits for a request past its check to have started, so the cancel after this finds it.
    std::lock_guard<std::mutex> starting(fastStart_);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A request that took number 7 and has not passed its check now finds 8 and gives up. The
    // locks are taken in the order fastStart_, then mutex_, as in runFreshJob.
    ++fastGeneration_;
}

void KVRVideoDownloadManager::cancelWithOutDefault() {
    // Comes first in each of these combined cancels. Otherwise a fast request still on the global
    // queue could start after the fast queue had been emptied.
    dropPendingFast();
    cancelWithDownloadType(kFast);
    cancelWithDownloadType(kBackground);
}

void KVRVideoDownloadManager::cancelWithOutAsync() {
    dropPendingFast();
    cancelWithDownloadType(kDefault);
    cancelWithDownloadType(kFast);
}

void KVRVideoDownloadManager::cancelAll() {
    dropPendingFast();
    cancelWithDownloadType(kDefault);
    cancelWithDownloadType(kFast);
    cancelWithDownloadType(kBackground);
}

void KVRVideoDownloadManager::next() {
    cancelWithOutAsync();
    std::shared_ptr<KVRVideoDownloadModel> head;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Takes the earliest added lesson that has files. Finished lessons have been removed from
        // the array, while a failed one keeps its place and is tried again.
        for (const auto& job : downloadArray_)
            if (!job->files().empty()) {
                head = job;
                break;
            }
    }
    // The cancel above cleared the marks, so a mark found here was set by another thread in the
    // meantime, and that start is left alone.
    if (!head || getDictValueWithCourseId(head->identifier)) return;
    cancel();
    setDictValueForCourseId(true, head->identifier);
    downloadFiles(head);
}

void KVRVideoDownloadManager::downloadFilesDownloadType(const std::shared_ptr<KVRVideoDownloadModel>& job,
                                                        std::int64_t type) {
    auto queue = queueOf(type);
    if (!queue) return;
    // A default run also needs its mark and an empty background queue. A background run does not
    // check its own queue, so its transfers can line up behind earlier background ones.
    const bool refused = !job || job->files().empty() ||
                         (type == kDefault && (!getDictValueWithCourseId(job->identifier) ||
                                               operationQueueAsync()->operationCount() > 0)) ||
                         operationQueueMain()->operationCount() > 0 || operationQueueTemp()->operationCount() > 0;
    if (refused) {
        // A user download stays queued and runs later with its callbacks; the replay
        // screen's requests are answered now.
        setCourseVideoStatusAndDownloadModelDownloadType(kStatusWaiting, job, type);
        if (job && type != kDefault) endJob(job, false, kRefused, type);
        return;
    }
    setCourseVideoStatusAndDownloadModelDownloadType(kStatusDownloading, job, type);
    RecordList files;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        job->finishFileCount = 0;
        job->sizeNow = 0;
        files = job->files();
        // uploadBuffer holds how many bytes of the file are already included in sizeNow. Both
        // start from 0 together, which keeps sizeNow equal to the sum of the buffers.
        for (const auto& f : files) f->setUploadBuffer(0);
    }
    auto self = shared_from_this();
    std::vector<std::shared_ptr<KVROperation>> transfers;
    for (const auto& file : files) {
        // Checked again for each file because a cancel can arrive while the disk is being
        // examined. Nothing has been queued yet, so returning is enough to stop the run.
        if (type == kDefault && !getDictValueWithCourseId(job->identifier)) return;
        if (!file) continue;
        if (isPresent(*file)) {
            bool all = false;
            {
                std::lock_guard<std::recursive_mutex> lock(mutex_);
                job->finishFileCount += 1;
                // A file on disk is credited in full. With files of 100 and 300 bytes and only the
                // first present, the job reports 0.25 before a transfer starts.
                job->sizeNow += std::max<std::int64_t>(0, file->size()) - file->uploadBuffer();
                file->setUploadBuffer(std::max<std::int64_t>(0, file->size()));
                all = job->getDownloadFinishStatus();
            }
            if (all) {
                // Every listed file was already present, so the job ends without a transfer and
                // without calling its start callback.
                endJob(job, true, kAllDone, type);
                return;
            }
            reportProgress(job, 0);
            continue;
        }
        StartBlock start;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            // Swapping takes the callback out of the job, so it fires once, at the first missing
            // file, and not again for the others.
            start.swap(job->startBlock);
        }
        if (start) onMain(start);
        transfers.push_back(KVRVideoDownloadOperation::downloadProgressCompletion(
            file,
            [self, job, file](double fraction, double bytes) { self->fileProgress(job, file, fraction, bytes); },
            [self, job, file, type](bool success, const std::string& message) {
                self->fileComplete(job, file, success, message, type);
            }));
    }
    if (type == kDefault && !getDictValueWithCourseId(job->identifier)) return;
    if (type != kDefault && !transfers.empty()) {
        // The slot is filled before the transfers are queued. A transfer could otherwise fail and
        // end the job first, and the slot would then be left holding a finished job.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        (type == kFast ? runningFast_ : runningBackground_) = job;
    }
    // Queued together, so a failing first file cancels every later one.
    queue->addOperations(transfers);
}

void KVRVideoDownloadManager::reportProgress(const std::shared_ptr<KVRVideoDownloadModel>& job, double bytes) {
    ProgressBlock progress;
    double fraction = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Callback and fraction are copied under one lock, then posted after it is released. A
        // later rebind does not affect a report already posted.
        progress = job->progressBlock;
        fraction = job->getProgress();
    }
    if (progress) onMain([progress, fraction, bytes] { progress(fraction, bytes); });
}

void KVRVideoDownloadManager::fileProgress(const std::shared_ptr<KVRVideoDownloadModel>& job,
                                           const std::shared_ptr<PlaybackFileModel>& file, double fraction,
                                           double bytes) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const auto credit = static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(0, file->size())) *
                                                      std::clamp(fraction, 0.0, 1.0));
        // Credit only grows. For a 1000-byte file with 300 credited, a fraction of 0.5 adds 200 to
        // sizeNow; a later 0.4 would mean 400, which is below 500, and is ignored. A file of
        // unknown size has a credit of 0 and reports nothing until it completes.
        if (credit <= file->uploadBuffer()) return;
        job->sizeNow += credit - file->uploadBuffer();
        file->setUploadBuffer(credit);
    }
    reportProgress(job, bytes);
}

void KVRVideoDownloadManager::fileComplete(const std::shared_ptr<KVRVideoDownloadModel>& job,
                                           const std::shared_ptr<PlaybackFileModel>& file, bool success,
                                           const std::string& message, std::int64_t type) {
    if (!success) {
        // Ending the job comes before the cancel, so the caller receives the transfer's own
        // message. In the other order a fast or background job would be answered with kCancelled.
        endJob(job, false, message, type);
        cancelQueue(type, job->identifier);
        return;
    }
    bool all = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const std::int64_t size = std::max<std::int64_t>(0, file->size());
        // Adds just the part not credited yet: a 1000-byte file with 900 counted adds 100.
        // Progress thus reaches the full size even if the last report fell short.
        job->sizeNow += size - file->uploadBuffer();
        file->setUploadBuffer(size);
        job->finishFileCount += 1;
        all = job->getDownloadFinishStatus();
    }
    if (all)
        endJob(job, true, message, type);
    else
        reportProgress(job, 0);
}

void KVRVideoDownloadManager::endJob(const std::shared_ptr<KVRVideoDownloadModel>& job, bool success,
                                     const std::string& message, std::int64_t type) {
    // The atomic exchange lets the first outcome win when a cancel and a finishing transfer meet.
    // Default jobs are exempt because the same job object is run again after a pause or failure.
    if (type != kDefault && job->answered.exchange(true)) return;
    // The lesson row is updated before the completion is posted, so a completion that reads the
    // row finds the new state.
    finishHandleIsSuccessDownloadType(job, success, type);
    CompleteBlock completion;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Copied and left in the job, so a default lesson resumed after a failure still answers
        // the same caller.
        completion = job->completeBlock;
        // Compared first because the slot may already belong to a newer request, which must stay
        // there to be answered on a cancel.
        if (runningFast_ == job) runningFast_.reset();
        if (runningBackground_ == job) runningBackground_.reset();
    }
    if (completion) onMain([completion, success, message] { completion(success, message); });
}

bool KVRVideoDownloadManager::getDictValueWithCourseId(const std::string& courseId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = downloadDictionary_.find(courseId);
    // A lesson that was never marked and one marked false read the same: not wanted.
    return it != downloadDictionary_.end() && it->second;
}

void KVRVideoDownloadManager::setDictValueForCourseId(bool wanted, const std::string& courseId) {
    // An empty id is not stored, so a list without a lesson id cannot be marked as wanted.
    if (courseId.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    downloadDictionary_[courseId] = wanted;
}

std::string KVRVideoDownloadManager::getId(const RecordList& files) {
    // The first file stands for the whole list, so the files passed together are expected to
    // belong to one lesson.
    if (files.empty() || !files.front()) return "";
    return files.front()->courseId().value_or("");
}

std::shared_ptr<KVRVideoDownloadModel> KVRVideoDownloadManager::findJob(const std::string& courseId) const {
    for (const auto& job : downloadArray_)
        if (job->identifier == courseId) return job;
    return nullptr;
}

std::shared_ptr<KVRVideoDownloadModel> KVRVideoDownloadManager::getDownloadModel(const std::string& courseId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return findJob(courseId);
}

std::shared_ptr<KVRVideoDownloadModel> KVRVideoDownloadManager::addDownloadModel(const RecordList& files) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string id = getId(files);
    if (auto job = findJob(id)) {
        // A known lesson keeps its job, callbacks and place in the array; only the file list and
        // its total size are replaced.
        job->setFiles(files);
        return job;
    }
    auto job = setDownloadModel(files);
    downloadArray_.push_back(job);
    return job;
}

std::shared_ptr<KVRVideoDownloadModel> KVRVideoDownloadManager::setDownloadModel(const RecordList& files) {
    // addDownloadModel calls this with mutex_ already held, which works because the mutex is
    // recursive. A job made here is not put into downloadArray_; that is left to the caller.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto job = findJob(getId(files))) return job;
    auto job = std::make_shared<KVRVideoDownloadModel>();
    job->identifier = getId(files);
    job->setFiles(files);
    return job;
}

bool KVRVideoDownloadManager::setCourseVideoStatusAndCourseIdDownloadType(std::int64_t status,
                                                                          const std::string& courseId,
                                                                          std::int64_t type) {
    // Fast and background transfers leave the lesson row alone, as does a lesson that has no row.
    // Both cases return false.
    if (type != kDefault) return false;
    auto row = PlaybackFileModule::getCourseVideoModelByCourseId(courseId);
    if (!row) return false;
    row->setStatus(status);
    if (status == kStatusDone) row->setComplateDate(pf::Date::now());
    return PlaybackFileModule::updateCourseVideoToDb(row);
}

void KVRVideoDownloadManager::setCourseVideoStatusAndDownloadModelDownloadType(
    std::int64_t status, const std::shared_ptr<KVRVideoDownloadModel>& job, std::int64_t type) {
    // The notification is posted only when the row was updated, so observers are not called for a
    // change that was not stored.
    if (job && setCourseVideoStatusAndCourseIdDownloadType(status, job->identifier, type)) postStatusChange();
}

void KVRVideoDownloadManager::finishHandleIsSuccessDownloadType(const std::shared_ptr<KVRVideoDownloadModel>& job,
                                                                bool success, std::int64_t type) {
    if (type != kDefault || !job) return;
    setCourseVideoStatusAndDownloadModelDownloadType(success ? kStatusDone : kStatusFailed, job, type);
    // Cleared after success and failure alike. resume returns at once for a marked lesson, so a
    // mark left behind would keep a failed lesson from being started again.
    setDictValueForCourseId(false, job->identifier);
    if (success) {
        // A downloaded lesson is no longer queued: `next` goes on to the ones waiting.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Removes this job by pointer and leaves the others in order. The caller's shared_ptr
        // keeps the job alive, so endJob can still read its completion afterwards.
        downloadArray_.erase(std::remove(downloadArray_.begin(), downloadArray_.end(), job), downloadArray_.end());
    }
    // Reached for a failed lesson too, so the dot also points the user to a download that did not
    // finish.
    raiseUnseenDownloadFlag();
}

std::string KVRVideoDownloadManager::savePath(const std::string& name) { return pf::AppFolders::documents() + name; }

}  // namespace kvr
