#include "TAVCourse/Replay/CoursePlayerFiles.h"

#include <mutex>

#include "Base/PlaybackManagerBase.h"
#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {

std::mutex& playerFilesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<CoursePlayerFiles>& playerFilesShared() {
    static std::shared_ptr<CoursePlayerFiles> files;
    return files;
}

// The stand-in's transfer: a file already whole in the folder is fetched; anything else
// fails, as a transfer that could not run.
void playerFilesFetchPresent(const CoursePlayerFiles::Records& files, const CoursePlayerFiles::Completion& completion) {
    bool all = !files.empty();
    for (auto& file : files)
        if (!file || !CoursePlayerFiles::isCompleteInFolder(*file)) all = false;
    if (!completion) return;
    pf::dispatchAsyncMain([completion, all] { completion(all, all ? "全部下载完毕" : "出错啦"); });
}

}  // namespace

std::shared_ptr<CoursePlayerFiles> CoursePlayerFiles::shared() {
    std::lock_guard guard(playerFilesMutex());
    auto& files = playerFilesShared();
    if (!files) files = std::make_shared<CoursePlayerFiles>();
    return files;
}

void CoursePlayerFiles::setShared(std::shared_ptr<CoursePlayerFiles> files) {
    std::lock_guard guard(playerFilesMutex());
    playerFilesShared() = std::move(files);
}

std::vector<CoursePlayerFiles::Records> CoursePlayerFiles::groups(const std::string& courseId, bool cached) {
    if (!cached) return PlaybackFileModule::getPlaybackFilModelListGroupWithCourseId(courseId);
    if (!hasCachedGroups_) {
        cachedGroups_ = PlaybackFileModule::getPlaybackFilModelListGroupWithCourseId(courseId);
        hasCachedGroups_ = true;
    }
    return cachedGroups_;
}

void CoursePlayerFiles::clearPlaybackFilesCache() {
    cachedGroups_.clear();
    hasCachedGroups_ = false;
}

CoursePlayerFiles::Records CoursePlayerFiles::onlineFiles(const std::string& courseId) {
    const auto g = groups(courseId, false);
    if (g.size() < 4) return {};
    Records out = g[1];
    out.insert(out.end(), g[2].begin(), g[2].end());
    const Records& pages = g[0];
    if (pages.size() <= 2) {
        out.insert(out.end(), pages.begin(), pages.end());
        return out;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i] || pages[i]->pageId() != 0) continue;
        out.push_back(pages[i]);
        if (i > 0) out.push_back(pages[i - 1]);
        if (i + 1 < pages.size()) out.push_back(pages[i + 1]);
    }
    return out;
}

CoursePlayerFiles::Records CoursePlayerFiles::offlineCourseWares(const std::string& courseId) {
    const auto g = groups(courseId, false);
    if (g.empty()) return {};
    Records out;
    for (auto& record : g[0]) {
        if (!record) continue;
        // A copy: the stored row keeps its address.
        auto local = std::make_shared<PlaybackFileModel>(*record);
        local->setUrl(localPath(courseId, record->fileName().value_or("")));
        out.push_back(local);
    }
    return out;
}

std::shared_ptr<PlaybackFileModel> CoursePlayerFiles::seekFile(const std::string& courseId, std::uint64_t pageId) {
    const auto g = groups(courseId, true);
    if (g.empty()) return nullptr;
    for (auto& record : g[0])
        if (record && record->pageId() == pageId) return record;
    return nullptr;
}

CoursePlayerFiles::Records CoursePlayerFiles::nearFiles(const std::string& courseId, std::uint64_t pageId) {
    const auto g = groups(courseId, false);
    if (g.empty()) return {};
    const Records& pages = g[0];
    Records out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i] || pages[i]->pageId() != pageId) continue;
        if (i > 0) out.push_back(pages[i - 1]);
        if (i + 1 < pages.size()) out.push_back(pages[i + 1]);
    }
    return out;
}

std::shared_ptr<CourseVideoModel> CoursePlayerFiles::courseVideo(const std::string& courseId) {
    return CourseVideoDataAdapter::getCourseVideoModelByCourseId(courseId);
}

bool CoursePlayerFiles::updateCourseVideo(const std::shared_ptr<CourseVideoModel>& video) {
    return video && CourseVideoDataAdapter::updateVideo(video);
}

void CoursePlayerFiles::fastDownload(const Records& files, Begin, Completion completion) {
    playerFilesFetchPresent(files, completion);
}

void CoursePlayerFiles::asyncDownload(const Records& files, Completion completion) {
    playerFilesFetchPresent(files, completion);
}

void CoursePlayerFiles::downloadWithFiles(const Records& files, Begin, Completion completion) {
    playerFilesFetchPresent(files, completion);
}

void CoursePlayerFiles::cancelScreenTransfers() {}

std::string CoursePlayerFiles::localPath(const std::string& courseId, const std::string& fileName) {
    if (!pf::FileManager::isSafeFileName(fileName)) return "";
    auto base = PlaybackManagerBase::initPathWithCourseId(courseId);
    if (base->playbackFolderPath().empty()) return "";
    return pf::FileManager::appendingPathComponent(base->playbackFolderPath(), fileName);
}

bool CoursePlayerFiles::isCompleteInFolder(const PlaybackFileModel& record) {
    const std::string path = localPath(record.courseId().value_or(""), record.fileName().value_or(""));
    if (path.empty() || !pf::FileManager::fileExistsAtPath(path)) return false;
    // A partial copy is never counted as the file.
    return record.size() <= 0 || static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(path)) == record.size();
}

}  // namespace kvr
