#pragma once
// One lesson recording on its way to the file server; one row per lesson. Paths are
// relative to the documents folder.

#include <optional>

#include "BaseDatas/Model/BaseModel.h"

namespace ui {
class Image;
}

namespace kvr {

class VideoUploadModel : public BaseModel {
public:
    static std::shared_ptr<VideoUploadModel> create() { return std::make_shared<VideoUploadModel>(); }
    // A new recording row (status 0); nullptr when the path is not a safe relative path.
    static std::shared_ptr<VideoUploadModel> initWithFilePath(const std::optional<std::string>& filePath);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return false; }

    // A path below the documents folder: non-empty names joined by "/", none of them
    // "." or "..", no "\\" and no NUL, not starting with "/".
    static bool isSafeRelativePath(const std::string& path);

    const std::string& filePath() const { return filePath_; }
    // Stores the path ("" for none) and takes fileSize from the file when it exists.
    // False, changing nothing, for an unsafe path.
    bool setFilePath(const std::optional<std::string>& filePath);

    // Keeps the frame as the thumbnail and writes it as JPEG beside the video (same path,
    // ".jpg"). False when nothing was written; without a frame nothing changes.
    bool setFirstVideoFrame(const std::shared_ptr<ui::Image>& frame);
    const std::shared_ptr<ui::Image>& thumImage() const { return thumImage_; }

    // Share of the file uploaded, 0..1; 0 while nothing is uploaded.
    double progress() const;

    KVR_PROPERTY(std::int64_t, vid, setVid);
    KVR_PROPERTY(std::string, courseId, setCourseId);
    KVR_PROPERTY(std::string, fileTitle, setFileTitle);
    KVR_PROPERTY(std::int64_t, fileSize, setFileSize);
    KVR_PROPERTY(std::int64_t, uploadSize, setUploadSize);
    KVR_PROPERTY(std::string, speed, setSpeed);
    // In whatever unit the recorder gives.
    KVR_PROPERTY(std::int64_t, duration, setDuration);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(std::string, thumImagePath, setThumImagePath);
    KVR_PROPERTY(std::string, fileUrl, setFileUrl);
    KVR_PROPERTY(std::int64_t, fileId, setFileId);

private:
    std::string filePath_;
    std::shared_ptr<ui::Image> thumImage_;
};

}  // namespace kvr
