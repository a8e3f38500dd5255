#pragma once
// One lesson of a course package's directory.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class SeriesCourseDirModel : public BaseModel {
public:
    static std::shared_ptr<SeriesCourseDirModel> create() { return std::make_shared<SeriesCourseDirModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(std::uint64_t, saleStatus, setSaleStatus);
};

}  // namespace kvr
