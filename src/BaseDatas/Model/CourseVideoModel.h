/*
 * Holds the details, download state and read mark of a lesson video as typed properties. schema()
 * gives the field table, and modelSchema() hands the same table to code that knows just the base
 * class. A new property also needs an entry in that table to be treated as a field.
 */
#pragma once
// A lesson video downloaded for offline replay; one row per lesson.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CourseVideoModel : public BaseModel {
public:
    static std::shared_ptr<CourseVideoModel> create() { return std::make_shared<CourseVideoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    // Read once, when schema() first builds the table, so the answer must not depend on anything
    // that changes while the program runs.
    static bool isInPublicDb() { return false; }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, userId, setUserId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(std::int64_t, size, setSize);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(OptText, videoURL, setVideoURL);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(OptText, speed, setSpeed);
    KVR_PROPERTY(OptText, filePath, setFilePath);
    KVR_PROPERTY(std::int64_t, downLoadSize, setDownLoadSize);
    KVR_PROPERTY(OptDate, createDate, setCreateDate);
    KVR_PROPERTY(OptDate, complateDate, setComplateDate);
    KVR_PROPERTY(bool, isRead, setIsRead);
};

}  // namespace kvr
