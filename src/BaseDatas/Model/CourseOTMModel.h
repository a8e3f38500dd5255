#pragma once
// One course of the one-to-many catalogue as the course lists give it. Every field is
// optional; `isFree` and `isClassBeging` are computed and never travel in JSON.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class TeacherModel;

class CourseOTMModel : public BaseModel {
public:
    static std::shared_ptr<CourseOTMModel> create() { return std::make_shared<CourseOTMModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A price text read as a decimal number is 0; empty, absent or non-numeric reads as 0.
    static bool isFreePrice(const OptText& price);
    bool isFree() const { return isFreePrice(price_); }
    // The current time lies between start and end (an absent time counts as now).
    bool isClassBeging() const;

    using TeacherList = std::vector<std::shared_ptr<TeacherModel>>;
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(bool, sysRecommend, setSysRecommend);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(OptDate, saleTime, setSaleTime);
    KVR_PROPERTY(TeacherList, teachers, setTeachers);
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(std::int64_t, payCount, setPayCount);
    KVR_PROPERTY(std::int64_t, applyCount, setApplyCount);
    KVR_PROPERTY(std::uint64_t, type, setType);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(std::uint64_t, saleStatus, setSaleStatus);
    KVR_PROPERTY(std::int64_t, orderStatus, setOrderStatus);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(OptText, sortGradeName, setSortGradeName);
    KVR_PROPERTY(OptText, sortSubjectName, setSortSubjectName);
    KVR_PROPERTY(OptText, titleTags, setTitleTags);
    KVR_PROPERTY(OptText, courseCount, setCourseCount);
};

}  // namespace kvr
