#pragma once
// A new one-to-many course. The chosen pictures are uploaded first and sent as
// "images"; they never travel in this object's JSON.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/CourseImageObj.h"

namespace kvr {

class CreateOTMCourseParams : public BaseModel {
public:
    static std::shared_ptr<CreateOTMCourseParams> create() { return std::make_shared<CreateOTMCourseParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    using ImageObjs = std::vector<std::shared_ptr<CourseImageObj>>;

    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(OptText, name, setName);
    KVR_PROPERTY(OptText, sectionId, setSectionId);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(std::int64_t, applyCount, setApplyCount);
    KVR_PROPERTY(OptText, provinceCode, setProvinceCode);
    KVR_PROPERTY(OptText, textbookId, setTextbookId);
    KVR_PROPERTY(OptText, desc, setDesc);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    // Not in the field table.
    KVR_PROPERTY(ImageObjs, imageObjs, setImageObjs);
};

}  // namespace kvr
