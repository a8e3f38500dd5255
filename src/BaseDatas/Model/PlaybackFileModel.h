#pragma once
// One replay file of a lesson, keyed by lesson id and file name; a row of the
// user's replay-file table.

#include <memory>
#include <string>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AgoraPlayInfoItemModel;
class CoursewareItemModel;

class PlaybackFileModel : public BaseModel {
public:
    static std::shared_ptr<PlaybackFileModel> create() { return std::make_shared<PlaybackFileModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    static bool isInPublicDb() { return false; }

    // The local file name of a file kind: 3 "doodle_body_<page>", 4 "doodle_index",
    // 5 "im_body", 6 "im_index", 7 "voice" + extension, 8 "ver", 1/2/9 the page number
    // + extension; other kinds (or an empty name with a URL) the URL in URL-safe Base64.
    // A name longer than 255 bytes becomes the hex SHA-1 of the URL.
    static std::string getFileNameWithTypePageIdUrl(std::uint64_t type, std::uint64_t pageId, const std::string& url);
    static std::shared_ptr<PlaybackFileModel> createWithAgoraPlayInfoItemModelCourseId(
        const std::shared_ptr<AgoraPlayInfoItemModel>& item, const OptText& courseId);
    // A courseware page picture as the record of its page: the address is the original
    // picture's, the size not known yet.
    static std::shared_ptr<PlaybackFileModel> createWithCoursewareItemModelCourseIdPlaybackFileTypePageId(
        const std::shared_ptr<CoursewareItemModel>& item, const OptText& courseId, std::uint64_t type,
        std::uint64_t pageId);

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, fileName, setFileName);
    KVR_PROPERTY(OptText, url, setUrl);
    KVR_PROPERTY(std::uint64_t, type, setType);
    KVR_PROPERTY(std::uint64_t, pageId, setPageId);
    KVR_PROPERTY(std::int64_t, size, setSize);
    // Bytes already transferred; equals size when the file is complete.
    KVR_PROPERTY(std::int64_t, uploadBuffer, setUploadBuffer);
    KVR_PROPERTY(OptDate, createTime, setCreateTime);
};

}  // namespace kvr
