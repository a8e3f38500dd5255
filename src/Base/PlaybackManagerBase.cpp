#include "Base/PlaybackManagerBase.h"

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {
constexpr const char* kPlaybackBaseFolder = "PlaybackData";
}  // namespace

std::shared_ptr<PlaybackManagerBase> PlaybackManagerBase::initPathWithCourseId(const std::string& courseId) {
    std::shared_ptr<PlaybackManagerBase> base(new PlaybackManagerBase());
    base->setPathWithCourseId(courseId);
    return base;
}

void PlaybackManagerBase::setPathWithCourseId(const std::string& courseId) {
    courseId_ = courseId;
    playbackFolderPath_.clear();
    doodelIndexFilePath_.clear();
    imIndexFilePath_.clear();
    imbodyFilePath_.clear();
    verFilePath_.clear();
    if (!pf::FileManager::isSafeFileName(courseId)) return;
    playbackFolderPath_ = pf::FileManager::appendingPathComponent(
        pf::FileManager::appendingPathComponent(pf::AppFolders::documents(), kPlaybackBaseFolder), courseId);
    doodelIndexFilePath_ = pathOf("doodle_index");
    imIndexFilePath_ = pathOf("im_index");
    imbodyFilePath_ = pathOf("im_body");
    verFilePath_ = pathOf("ver");
}

std::string PlaybackManagerBase::filesFolder() const {
    if (!pf::FileManager::isSafeFileName(courseId_)) return "";
    return std::string(kPlaybackBaseFolder) + "/" + courseId_ + "/";
}

std::string PlaybackManagerBase::pathOf(const char* name) const {
    return playbackFolderPath_.empty() ? "" : pf::FileManager::appendingPathComponent(playbackFolderPath_, name);
}

std::string PlaybackManagerBase::getDoodleBodyPathWithPageId(std::uint64_t pageId) const {
    return pathOf(("doodle_body_" + std::to_string(pageId)).c_str());
}

const std::string& PlaybackManagerBase::getAudioPathWithUrl(const std::string& url) {
    if (audioPathFixed_) return audioFilePath_;
    audioPathFixed_ = true;
    const char* extension = url.find(".mp3") != std::string::npos   ? "voice.mp3"
                            : url.find(".mp4") != std::string::npos ? "voice.mp4"
                                                                    : "voice.aac";
    audioFilePath_ = pathOf(extension);
    return audioFilePath_;
}

}  // namespace kvr
