#pragma once
// One student's order of a course package.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class CourseOrderModel : public RootModel {
public:
    static std::shared_ptr<CourseOrderModel> create() { return std::make_shared<CourseOrderModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, stuId, setStuId);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptText, stuHeadImg, setStuHeadImg);
    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(OptText, courseName, setCourseName);
    KVR_PROPERTY(std::int64_t, process, setProcess);
    KVR_PROPERTY(std::int64_t, allCount, setAllCount);
    KVR_PROPERTY(std::int64_t, completedCount, setCompletedCount);
    KVR_PROPERTY(OptText, courseReq, setCourseReq);
    KVR_PROPERTY(OptText, textbook, setTextbook);
    KVR_PROPERTY(OptText, textbookVersion, setTextbookVersion);
    KVR_PROPERTY(std::int64_t, sketchType, setSketchType);
    KVR_PROPERTY(OptText, pay, setPay);
};

}  // namespace kvr
