#pragma once
// The teacher's tablet's record of a lesson recording: the lesson's row of the
// recording upload table is made when the class is ready to start (and the app server
// told that a recording exists), and completed with the replay files' sizes and handed
// to the replay upload when the teacher ends the class. Runs on the caller's queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

class PlaybackFileModel;
class VideoUploadModel;
class VideoUploadParam;

class CourseVideoHandler {
public:
    // Where rows leave this handler. Each empty slot takes the system's own: the
    // "upload/video" commit without callbacks; the two upload queues, which this build
    // does not have, write a console line and leave the row as stored.
    struct Services {
        std::function<void(const std::shared_ptr<VideoUploadParam>&)> commitVideoInfo;
        // The replay upload of a lesson (its replay files).
        std::function<void(const std::shared_ptr<VideoUploadModel>&)> uploadReplay;
        // The resumable upload of a screen recording file.
        std::function<void(const std::shared_ptr<VideoUploadModel>&)> uploadRecordingFile;
    };

    static std::shared_ptr<CourseVideoHandler> shareCourseVideoHandler();
    static std::shared_ptr<CourseVideoHandler> create(Services services = {});
    void setServices(Services services);

    const std::string& courseId() const { return courseId_; }
    const std::string& courseName() const { return courseName_; }

    // Class start: remembers the lesson; makes its row (status 6) unless it has one.
    void insertVideoAndNameAndImage(const std::string& courseId, const std::string& name,
                                    const std::optional<std::string>& image);
    void insertVideoAndName(const std::string& courseId, const std::string& name) {
        insertVideoAndNameAndImage(courseId, name, std::nullopt);
    }
    // Registration: a fresh row with that status over any stored one, and the commit.
    void insertVideoAndNameAndStatus(const std::string& courseId, const std::string& name, std::int64_t status) {
        insertVideoAndNameAndStatusAndImage(courseId, name, status, std::nullopt);
    }
    void insertVideoAndNameAndStatusAndImage(const std::string& courseId, const std::string& name,
                                             std::int64_t status, const std::optional<std::string>& image);
    void updateToNeedRestore();
    // Class end: the remembered lesson's row gets the files' sizes and status 1 and goes
    // to the replay upload; nothing without a row.
    void uploadVideoAndFirstImage(const std::vector<std::shared_ptr<PlaybackFileModel>>& files,
                                  const std::string& image);
    // A screen recording file (relative to the documents folder); nothing for an unsafe path.
    void uploadVideoAndFirstFrameAndTimeLength(const std::string& filePath, const std::shared_ptr<ui::Image>& frame,
                                               std::int32_t length);

private:
    explicit CourseVideoHandler(Services services);
    static void resetUploadFields(VideoUploadModel& row);

    Services services_;
    std::string courseId_;
    std::string courseName_;
};

}  // namespace kvr
