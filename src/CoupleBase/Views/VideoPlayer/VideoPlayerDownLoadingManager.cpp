#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"

#include <atomic>

#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/MediaFileSupport.h"

namespace kvr {

namespace {
constexpr const char* kUnseenDownloadKey = "kExistUnReadMessageForOfflineCourse";
}

void FileDownloadMessageManager::newUnReadMessage() {
    KeyValueService::saveWithKeyBoolVal(kUnseenDownloadKey, true);
    pf::dispatchAsyncMain([] { pf::NotificationCenter::defaultCenter().postNotificationName(kUnseenDownloadKey); });
}

void FileDownloadMessageManager::clearUnReadMessage() {
    const bool was = existUnReadMessage();
    KeyValueService::removeWithKey(kUnseenDownloadKey);
    if (was)
        pf::dispatchAsyncMain([] { pf::NotificationCenter::defaultCenter().postNotificationName(kUnseenDownloadKey); });
}

bool FileDownloadMessageManager::existUnReadMessage() { return KeyValueService::getBoolWithKey(kUnseenDownloadKey); }

namespace {
std::atomic<bool> downloadListOnScreen{false};
}  // namespace

bool FileDownloadMessageManager::currentVCiSMyCourseDownloadListVC() { return downloadListOnScreen.load(); }

void FileDownloadMessageManager::setCurrentVCiSMyCourseDownloadListVC(bool onScreen) { downloadListOnScreen.store(onScreen); }

std::shared_ptr<VideoPlayerDownLoadingManager> VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager() {
    static auto shared = std::make_shared<VideoPlayerDownLoadingManager>();
    return shared;
}

void VideoPlayerDownLoadingManager::addDownloadTaskWithURLStringModelFinish(
    const std::string& url, const std::shared_ptr<CourseVideoModel>& model, Finish finish) {
    download(url, model, std::move(finish), false);
}

void VideoPlayerDownLoadingManager::resumeDownloadTaskWithURLStringModelFinish(
    const std::string& url, const std::shared_ptr<CourseVideoModel>& model, Finish finish) {
    download(url, model, std::move(finish), true);
}

void VideoPlayerDownLoadingManager::download(const std::string& url, const std::shared_ptr<CourseVideoModel>& model,
                                             Finish finish, bool resume) {
    const std::string name = NSStringVideo::fileNameWithURLString(url);
    if (!NSStringVideo::isUsableFileName(name) || !running_.insert(url).second) return;
    const std::string partial = NSStringVideo::downloadingDirectory() + "/" + name;
    if (!resume || !pf::FileManager::fileExistsAtPath(partial)) pf::FileManager::createFileAtPath(partial);
    const std::uint64_t offset = pf::FileManager::fileSizeAtPath(partial);
    auto request = pf::HttpRequest::get(NSURLVideo::originalSchemeURL(url));
    request.timeout = 30;
    request.setRange(static_cast<std::int64_t>(offset));
    request.bodyFilePath = partial + ".rest";
    std::weak_ptr<VideoPlayerDownLoadingManager> weak = sharedVideoPlayerDownLoadingManager();
    pf::HttpClient::shared()->send(std::move(request), [weak, url, name, partial, offset, model,
                                                        finish = std::move(finish)](const pf::HttpResponse& r) {
        auto self = weak.lock();
        if (self) self->running_.erase(url);
        const std::string rest = partial + ".rest";
        // Only the bytes that follow the partial file join it.
        const bool fits = (r.statusCode == 206 && pf::mediaContentRangeTotal(r.header("Content-Range")) >= 0) ||
                          (r.statusCode == 200 && offset == 0);
        bool complete = false;
        if (r.ok() && fits) {
            auto bytes = pf::FileManager::contentsAtPath(rest);
            if (bytes && pf::FileManager::appendToFile(partial, *bytes)) {
                const std::int64_t total = r.statusCode == 206 ? pf::mediaContentRangeTotal(r.header("Content-Range"))
                                                               : static_cast<std::int64_t>(bytes->size());
                complete = static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(partial)) == total;
            }
        }
        pf::FileManager::removeItemAtPath(rest);
        if (!model) return;
        model->setDownLoadSize(static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(partial)));
        model->setStatus(complete ? 3 : 4);
        if (complete) {
            model->setFilePath(name);
            model->setComplateDate(pf::Date::now());
            RVVideoFileHandle::moveFileFromDownloadingDirectoryToDownloadFinishDirectoryWithSourceFileName(name);
        }
        CourseVideoDataAdapter::updateVideo(model);
        FileDownloadMessageManager::newUnReadMessage();
        if (complete && finish) finish();
    });
}

}  // namespace kvr
