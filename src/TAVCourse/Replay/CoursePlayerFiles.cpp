/*
 * Passes the replay screen's questions to the stored file records and its transfers to the
 * download manager, adding only the empty-list answers, a null check and a path check. The records
 * a query returns are what the transfer methods take, and a completion reports the outcome. The
 * objects hold no state of their own; what is shared is the process-wide instance, guarded by a
 * mutex, made on first use and replaceable.
 */
#include "TAVCourse/Replay/CoursePlayerFiles.h"

#include <cstdio>
#include <mutex>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {

// A static inside the function is ready at its first call, whatever order global objects are set
// up in.
std::mutex& playerFilesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<CoursePlayerFiles>& playerFilesShared() {
    static std::shared_ptr<CoursePlayerFiles> files;
    return files;
}

std::shared_ptr<KVRVideoDownloadManager> playerFilesDownloader() {
    return KVRVideoDownloadManager::shareVideoDownloadManager();
}

void playerFilesLogProgress(double fraction, double bytes) {
    std::fprintf(stderr, "回放文件下载进度:%.2f %.0f\n", fraction, bytes);
}

}  // namespace

std::shared_ptr<CoursePlayerFiles> CoursePlayerFiles::shared() {
    std::lock_guard guard(playerFilesMutex());
    auto& files = playerFilesShared();
    // Made under the lock that setShared takes, so two threads asking first get the same object.
    // After setShared(nullptr) the next call makes a new default one.
    if (!files) files = std::make_shared<CoursePlayerFiles>();
    return files;
}

void CoursePlayerFiles::setShared(std::shared_ptr<CoursePlayerFiles> files) {
    std::lock_guard guard(playerFilesMutex());
    playerFilesShared() = std::move(files);
}

void CoursePlayerFiles::clearPlaybackFilesCache() { PlaybackFileModule::clearPlaybackFilesCache(); }

CoursePlayerFiles::Records CoursePlayerFiles::onlineFiles(const std::string& courseId, std::uint64_t firstPageId) {
    return PlaybackFileModule::getSeekPlaybackFilModelListWithCourseIdPageId(courseId, firstPageId);
}

CoursePlayerFiles::Records CoursePlayerFiles::offlineCourseWares(const std::string& courseId) {
    return PlaybackFileModule::getOfflineCourseWaresWithCourseId(courseId);
}

std::shared_ptr<PlaybackFileModel> CoursePlayerFiles::seekFile(const std::string& courseId, std::uint64_t pageId) {
    return PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache(courseId, pageId, true);
}

CoursePlayerFiles::Records CoursePlayerFiles::nearFiles(const std::string& courseId, std::uint64_t pageId) {
    return PlaybackFileModule::getNearPlaybackFilModelsWithCourseIdPageId(courseId, pageId);
}

std::shared_ptr<CourseVideoModel> CoursePlayerFiles::courseVideo(const std::string& courseId) {
    return PlaybackFileModule::getCourseVideoModelByCourseId(courseId);
}

bool CoursePlayerFiles::updateCourseVideo(const std::shared_ptr<CourseVideoModel>& video) {
    // A null video gives false without reaching the database.
    return video && PlaybackFileModule::updateCourseVideoToDb(video);
}

void CoursePlayerFiles::fastDownload(const Records& files, Begin begin, Completion completion) {
    if (files.empty()) {
        // The manager refuses an empty list without a word; the screen would wait for ever.
        if (completion) pf::dispatchAsyncMain([completion] { completion(false, "出错啦"); });
        return;
    }
    playerFilesDownloader()->fastDownLoadBeginBlockOnDownloadProgressCompletion(files, std::move(begin),
                                                                                playerFilesLogProgress,
                                                                                std::move(completion));
}

void CoursePlayerFiles::asyncDownload(const Records& files, Completion completion) {
    // Unlike fastDownload, an empty list ends here without calling the completion, so no caller
    // may wait for it.
    if (files.empty()) return;
    playerFilesDownloader()->asyncDownloadBeginBlockOnDownloadProgressCompletion(files, [] {}, nullptr,
                                                                                 std::move(completion));
}

void CoursePlayerFiles::downloadWithFiles(const Records& files, Begin begin, Completion completion) {
    playerFilesDownloader()->downLoadWithFilesBeginBlockOnDownloadProgressCompletion(files, std::move(begin), nullptr,
                                                                                     std::move(completion));
}

void CoursePlayerFiles::cancelScreenTransfers() {
    auto downloader = playerFilesDownloader();
    // The screen's own transfers are cancelled before the next waiting one is started.
    downloader->cancelWithOutDefault();
    downloader->next();
}

bool CoursePlayerFiles::wasSuperseded(bool success, const std::string& message) {
    // A cancelled request is known by its message alone, so the manager's text has to reach the
    // completion unchanged.
    return !success && message == KVRVideoDownloadManager::kCancelled;
}

std::string CoursePlayerFiles::localPath(const std::string& courseId, const std::string& fileName) {
    // The name is checked before it is joined, so a name that carries a path gives "" and not a
    // place outside the lesson's folder.
    if (!pf::FileManager::isSafeFileName(fileName)) return "";
    auto base = PlaybackManagerBase::initPathWithCourseId(courseId);
    // Without a folder the join would leave a path made of the file name alone, so this gives ""
    // as well.
    if (base->playbackFolderPath().empty()) return "";
    return pf::FileManager::appendingPathComponent(base->playbackFolderPath(), fileName);
}

}  // namespace kvr
