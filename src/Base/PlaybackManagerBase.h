#pragma once
// The base of the lesson recorder: one lesson id and the paths of that lesson's replay
// folder ("PlaybackData/<lesson id>/" in the documents folder). A lesson id that cannot
// be one path component (empty, "..", a slash, ...) gives no folder: every path is then
// "", so nothing is written or read anywhere else.

#include <cstdint>
#include <memory>
#include <string>

namespace kvr {

class PlaybackManagerBase {
public:
    virtual ~PlaybackManagerBase() = default;

    static std::shared_ptr<PlaybackManagerBase> initPathWithCourseId(const std::string& courseId);

    const std::string& courseId() const { return courseId_; }
    // Documents folder joined with filesFolder; "" for an unsafe lesson id.
    const std::string& playbackFolderPath() const { return playbackFolderPath_; }
    // "PlaybackData/<lesson id>/"; "" for an unsafe lesson id.
    std::string filesFolder() const;

    // Made with the folder, so the recorder's queues may read them at any time.
    const std::string& doodelIndexFilePath() const { return doodelIndexFilePath_; }
    const std::string& imIndexFilePath() const { return imIndexFilePath_; }
    const std::string& imbodyFilePath() const { return imbodyFilePath_; }
    const std::string& verFilePath() const { return verFilePath_; }
    std::string getDoodleBodyPathWithPageId(std::uint64_t pageId) const;
    // "voice" + ".mp3" / ".mp4" / ".aac" by the URL; the first call fixes the path.
    const std::string& getAudioPathWithUrl(const std::string& url);
    const std::string& audioFilePath() const { return audioFilePath_; }

protected:
    PlaybackManagerBase() = default;
    void setPathWithCourseId(const std::string& courseId);

private:
    std::string pathOf(const char* name) const;

    std::string courseId_;
    std::string playbackFolderPath_;
    std::string doodelIndexFilePath_, imIndexFilePath_, imbodyFilePath_, verFilePath_, audioFilePath_;
    bool audioPathFixed_ = false;
};

}  // namespace kvr
