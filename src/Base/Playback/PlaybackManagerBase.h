#pragma once
// The base of the lesson recorder: one lesson id and the paths of that lesson's replay
// folder ("PlaybackData/<lesson id>/" in the documents folder), the object keys of its
// files in cloud storage, and the kind and page of a replay file from its name.
// A lesson id or file name that cannot be one path component (empty or blank, "..", a
// slash, ...) gives no folder, path or key: every answer is then "", so nothing is
// written or read anywhere else.

#include <cstdint>
#include <memory>
#include <string>

namespace kvr {

inline constexpr const char* DoodelFilesFolderName = "PlaybackData";
inline constexpr const char* DoodelIndexFileName = "doodle_index";
inline constexpr const char* DoodelBodyFileName = "doodle_body_";
inline constexpr const char* IMIndexFileName = "im_index";
inline constexpr const char* IMBodyFileName = "im_body";
inline constexpr const char* PlaybackVersionFileName = "ver";
inline constexpr const char* AudioFileName = "voice";
inline constexpr const char* AAC_Extension = ".aac";
inline constexpr const char* MP3_Extension = ".mp3";
inline constexpr const char* MP4_Extension = ".mp4";

// Kinds of replay files, as the server lists them and the records store them.
enum PlaybackFileType : std::uint64_t {
    PlaybackFileTypeUnknown = 0,
    PlaybackFileTypeTeacherPage = 1,
    PlaybackFileTypePhotoPage = 2,
    PlaybackFileTypeDoodleBody = 3,
    PlaybackFileTypeDoodleIndex = 4,
    PlaybackFileTypeIMBody = 5,
    PlaybackFileTypeIMIndex = 6,
    PlaybackFileTypeAudio = 7,
    PlaybackFileTypeVersion = 8,
    PlaybackFileTypeAssistantPage = 9,
};

class PlaybackManagerBase {
public:
    virtual ~PlaybackManagerBase() = default;

    static std::shared_ptr<PlaybackManagerBase> initPathWithCourseId(const std::string& courseId);

    // The root of every lesson's replay folder: "PlaybackData" in the documents folder.
    static std::string getFolderPath();
    // The kind of a replay file from its name: the first of "doodle_index",
    // "doodle_body_", "im_index", "im_body", "ver", "voice" that the name contains;
    // PlaybackFileTypeUnknown for a name with none (a page picture, a foreign file).
    static std::uint64_t getPlaybackFileTypeWithFileName(const std::string& fileName);
    // The page of a board-command body file: the leading digits after "doodle_body_";
    // 0 without them or without the marker.
    static std::uint64_t getDoodleBodyPageIdWithFileName(const std::string& fileName);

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

    // The path of a file of this lesson's folder; "" for an empty or unsafe name.
    std::string getFullPathWithFileName(const std::string& fileName) const;
    // The file's object key in cloud storage ("PlaybackData/<lesson id>/<name>");
    // "" for an empty or unsafe name.
    std::string getUploadFileNameKey(const std::string& fileName) const;

    // A name that may be one path component inside a lesson folder: not blank, no
    // separator, no "..".
    static bool isSafeName(const std::string& name);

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
