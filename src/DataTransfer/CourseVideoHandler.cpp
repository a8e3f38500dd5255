/*
 * Keeps the local row of a lesson recording in step with the class and hands it to the upload
 * services. Class start remembers the course id and name; the repair and upload methods take the
 * lesson from those two members, so the start call has to come first. Rows are looked up and
 * stored through the shared data module. What leaves the handler goes through the service slots,
 * which are filled at construction and again on replacement, so the methods call them without a
 * check.
 */
#include "DataTransfer/CourseVideoHandler.h"

#include <cstdio>
#include <limits>
#include <mutex>

#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Model/VideoUploadParam.h"
#include "BaseDatas/Module/CommonalityModuleData.h"

namespace kvr {

namespace {

// Status values written to the stored rows. Rows already in the table carry these numbers, so
// changing one changes the meaning of old rows.
constexpr std::int64_t kRecordUploading = 1;
constexpr std::int64_t kRecordPaused = 2;
constexpr std::int64_t kRecordNeedsRepair = 4;
constexpr std::int64_t kRecordClassRunning = 6;

// Only empty slots are filled, so a caller may replace one service and keep the defaults for the
// others.
CourseVideoHandler::Services recordServicesWithDefaults(CourseVideoHandler::Services s) {
    if (!s.commitVideoInfo)
        s.commitVideoInfo = [](const std::shared_ptr<VideoUploadParam>& param) {
            CommonalityModuleData::sharedCommonalityModuleData()->requestCommitVideoInfoStartSuccessFailure(
                param, nullptr, nullptr, nullptr);
        };
    if (!s.uploadReplay)
        s.uploadReplay = [](const std::shared_ptr<VideoUploadModel>& row) {
            std::fprintf(stderr, "回放上传不可用: %s\n", row->courseId().c_str());
        };
    if (!s.uploadRecordingFile)
        s.uploadRecordingFile = [](const std::shared_ptr<VideoUploadModel>& row) {
            std::fprintf(stderr, "录像上传不可用: %s\n", row->courseId().c_str());
        };
    return s;
}

}  // namespace

CourseVideoHandler::CourseVideoHandler(Services services) : services_(recordServicesWithDefaults(std::move(services))) {}

std::shared_ptr<CourseVideoHandler> CourseVideoHandler::shareCourseVideoHandler() {
    static std::once_flag once;
    static std::shared_ptr<CourseVideoHandler> shared;
    std::call_once(once, [] { shared = create(); });
    return shared;
}

std::shared_ptr<CourseVideoHandler> CourseVideoHandler::create(Services services) {
    return std::shared_ptr<CourseVideoHandler>(new CourseVideoHandler(std::move(services)));
}

void CourseVideoHandler::setServices(Services services) { services_ = recordServicesWithDefaults(std::move(services)); }

// Clears what belongs to an earlier upload. File size, status, title and image path are left
// alone, so callers set those themselves.
void CourseVideoHandler::resetUploadFields(VideoUploadModel& row) {
    row.setDuration(0);
    row.setSpeed("0");
    row.setFileUrl("");
    row.setFileId(0);
}

void CourseVideoHandler::insertVideoAndNameAndImage(const std::string& courseId, const std::string& name,
                                                    const std::optional<std::string>& image) {
    courseId_ = courseId;
    courseName_ = name;
    // The lesson is remembered before this test, so entering a class again still points the later
    // calls at it. The existing row keeps its status, and no second commit is sent.
    if (CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(courseId)) return;
    insertVideoAndNameAndStatusAndImage(courseId, name, kRecordClassRunning, image);
}

void CourseVideoHandler::insertVideoAndNameAndStatusAndImage(const std::string& courseId, const std::string& name,
                                                             std::int64_t status,
                                                             const std::optional<std::string>& image) {
    auto row = VideoUploadModel::create();
    row->setCourseId(courseId);
    row->setFileTitle(name);
    resetUploadFields(*row);
    row->setStatus(status);
    // An empty path counts as no image.
    if (image && !image->empty()) row->setThumImagePath(*image);
    // A failed store is not reported; the server hears of the recording all the same.
    CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row);

    // The name, address and id go out empty: at this point only the existence of a recording is
    // reported.
    auto param = VideoUploadParam::create();
    param->setCourseId(courseId);
    param->setVideoName("");
    param->setVideoUrl("");
    param->setVideoId("");
    param->setVideoOrder(1);
    param->setStatus(1);
    services_.commitVideoInfo(param);
}

void CourseVideoHandler::updateToNeedRestore() {
    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    auto row = data->getModelByCourseId(courseId_);
    if (!row) {
        // Without a row there is nothing to update, so one is registered from the remembered
        // lesson, which also sends the commit. The branch below only changes the stored row.
        insertVideoAndNameAndStatus(courseId_, courseName_, kRecordNeedsRepair);
        return;
    }
    row->setStatus(kRecordNeedsRepair);
    data->updateVideoModelToDb(row);
}

void CourseVideoHandler::uploadVideoAndFirstImage(const std::vector<std::shared_ptr<PlaybackFileModel>>& files,
                                                  const std::string& image) {
    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    auto row = data->getModelByCourseId(courseId_);
    if (!row) return;
    row->setCourseId(courseId_);
    row->setFileTitle(courseName_);
    resetUploadFields(*row);
    row->setThumImagePath(image);
    row->setStatus(kRecordUploading);
    std::int64_t total = row->fileSize();
    for (auto& file : files) {
        // A null entry or a negative size is skipped, so the sum can't shrink.
        if (!file || file->size() < 0) continue;
        // On overflow the sum stays at the largest 64-bit value instead of wrapping to a negative
        // size. A further file overflows again or adds 0, so it remains there.
        if (__builtin_add_overflow(total, file->size(), &total)) total = std::numeric_limits<std::int64_t>::max();
    }
    row->setFileSize(total);
    // The row is stored before the upload gets it, so the table already shows the uploading status
    // when the service starts.
    data->updateVideoModelToDb(row);
    services_.uploadReplay(row);
}

void CourseVideoHandler::uploadVideoAndFirstFrameAndTimeLength(const std::string& filePath,
                                                               const std::shared_ptr<ui::Image>& frame,
                                                               std::int32_t length) {
    // The row comes from the file path, not from the lesson's stored row. A null result means the
    // path was not accepted, and nothing is stored or uploaded.
    auto row = VideoUploadModel::initWithFilePath(filePath);
    if (!row) return;
    row->setCourseId(courseId_);
    row->setFileTitle(courseName_);
    resetUploadFields(*row);
    row->setDuration(length);
    // Stored as paused, unlike the replay upload, which stores its row as uploading before the
    // hand-over.
    row->setStatus(kRecordPaused);
    row->setFirstVideoFrame(frame);
    CommonalityModuleData::sharedCommonalityModuleData()->updateVideoModelToDb(row);
    services_.uploadRecordingFile(row);
}

}  // namespace kvr
