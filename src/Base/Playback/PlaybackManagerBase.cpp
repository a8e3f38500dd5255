#include "Base/Playback/PlaybackManagerBase.h"

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

std::shared_ptr<PlaybackManagerBase> PlaybackManagerBase::initPathWithCourseId(const std::string& courseId) {
    std::shared_ptr<PlaybackManagerBase> base(new PlaybackManagerBase());
    base->setPathWithCourseId(courseId);
    return base;
}

std::string PlaybackManagerBase::getFolderPath() {
    return pf::FileManager::appendingPathComponent(pf::AppFolders::documents(), DoodelFilesFolderName);
}

bool PlaybackManagerBase::isSafeName(const std::string& name) {
    return !NSStringCategory::isNullOrEmpty(name) && pf::FileManager::isSafeFileName(name);
}

std::uint64_t PlaybackManagerBase::getPlaybackFileTypeWithFileName(const std::string& fileName) {
    // "ver" before "voice": the order decides for names holding several markers.
    static const std::pair<const char*, std::uint64_t> markers[] = {
        {DoodelIndexFileName, PlaybackFileTypeDoodleIndex}, {DoodelBodyFileName, PlaybackFileTypeDoodleBody},
        {IMIndexFileName, PlaybackFileTypeIMIndex},         {IMBodyFileName, PlaybackFileTypeIMBody},
        {PlaybackVersionFileName, PlaybackFileTypeVersion}, {AudioFileName, PlaybackFileTypeAudio},
    };
    for (const auto& [marker, type] : markers)
        if (fileName.find(marker) != std::string::npos) return type;
    return PlaybackFileTypeUnknown;
}

std::uint64_t PlaybackManagerBase::getDoodleBodyPageIdWithFileName(const std::string& fileName) {
    const std::string marker = DoodelBodyFileName;
    std::size_t at = fileName.find(marker);
    if (at == std::string::npos) return 0;
    std::uint64_t page = 0;
    for (std::size_t i = at + marker.size(); i < fileName.size() && fileName[i] >= '0' && fileName[i] <= '9'; ++i) {
        const std::uint64_t digit = static_cast<std::uint64_t>(fileName[i] - '0');
        // Too many digits for a page id: no page rather than a wrapped one.
        if (page > (UINT64_MAX - digit) / 10) return 0;
        page = page * 10 + digit;
    }
    return page;
}

void PlaybackManagerBase::setPathWithCourseId(const std::string& courseId) {
    courseId_ = courseId;
    playbackFolderPath_.clear();
    doodelIndexFilePath_.clear();
    imIndexFilePath_.clear();
    imbodyFilePath_.clear();
    verFilePath_.clear();
    if (!isSafeName(courseId)) return;
    playbackFolderPath_ = pf::FileManager::appendingPathComponent(getFolderPath(), courseId);
    doodelIndexFilePath_ = pathOf(DoodelIndexFileName);
    imIndexFilePath_ = pathOf(IMIndexFileName);
    imbodyFilePath_ = pathOf(IMBodyFileName);
    verFilePath_ = pathOf(PlaybackVersionFileName);
}

std::string PlaybackManagerBase::filesFolder() const {
    if (playbackFolderPath_.empty()) return "";
    return std::string(DoodelFilesFolderName) + "/" + courseId_ + "/";
}

std::string PlaybackManagerBase::pathOf(const char* name) const {
    return playbackFolderPath_.empty() ? "" : pf::FileManager::appendingPathComponent(playbackFolderPath_, name);
}

std::string PlaybackManagerBase::getFullPathWithFileName(const std::string& fileName) const {
    if (!isSafeName(fileName)) return "";
    return pathOf(fileName.c_str());
}

std::string PlaybackManagerBase::getUploadFileNameKey(const std::string& fileName) const {
    if (!isSafeName(fileName) || playbackFolderPath_.empty()) return "";
    return filesFolder() + fileName;
}

std::string PlaybackManagerBase::getDoodleBodyPathWithPageId(std::uint64_t pageId) const {
    return pathOf((DoodelBodyFileName + std::to_string(pageId)).c_str());
}

const std::string& PlaybackManagerBase::getAudioPathWithUrl(const std::string& url) {
    if (audioPathFixed_) return audioFilePath_;
    audioPathFixed_ = true;
    const char* extension = url.find(MP3_Extension) != std::string::npos   ? MP3_Extension
                            : url.find(MP4_Extension) != std::string::npos ? MP4_Extension
                                                                            : AAC_Extension;
    audioFilePath_ = pathOf((std::string(AudioFileName) + extension).c_str());
    return audioFilePath_;
}

}  // namespace kvr
