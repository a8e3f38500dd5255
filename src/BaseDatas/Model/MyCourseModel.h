#pragma once
// The lesson object a live classroom is opened with; also an element of the shared
// course client's lesson listings. Every field may be missing in JSON; the progress
// step travels as "latestStatus".

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class CourseStatusModel;
class CourseTAVModel;
class CourseOTMDetailModel;

class MyCourseModel : public RootModel {
public:
    static std::shared_ptr<MyCourseModel> create() { return std::make_shared<MyCourseModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // From a listed lesson of the one-to-one edition: lesson id, subject name, title,
    // times, teacher and student; nothing else. Defined with the edition's models
    // (TAVDatas), so only code linking them may call it.
    static std::shared_ptr<MyCourseModel> initWithCourseTAVModel(const std::shared_ptr<CourseTAVModel>& course);
    // From a one-to-many course detail: package, lesson, subject, recommendation, title,
    // times, the first teacher, purchases, type, cover and price; the student stays empty.
    static std::shared_ptr<MyCourseModel> initWithCourseOTMDetailModel(
        const std::shared_ptr<CourseOTMDetailModel>& detail);
    // A sample lesson with fixed texts, starting now and ending a day later.
    static std::shared_ptr<MyCourseModel> createTestData();

    // The price read as a number is 0; no price, an empty one or one that does not
    // begin with a number reads as 0.
    bool isFree() const;

    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(std::int64_t, sysRecommend, setSysRecommend);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(OptText, teaId, setTeaId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(OptText, teaHeadImg, setTeaHeadImg);
    KVR_PROPERTY(std::int64_t, payCount, setPayCount);
    KVR_PROPERTY(std::uint64_t, type, setType);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    // "latestStatus" in JSON.
    KVR_PROPERTY(std::shared_ptr<CourseStatusModel>, status, setStatus);
    // Decimal text.
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(OptText, stuId, setStuId);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptText, stuHeadImg, setStuHeadImg);
};

}  // namespace kvr
