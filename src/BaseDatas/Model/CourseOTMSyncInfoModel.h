#pragma once
// The live purchase and sale state of one listed course, matched by sketchId.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class TeacherModel;

class CourseOTMSyncInfoModel : public BaseModel {
public:
    static std::shared_ptr<CourseOTMSyncInfoModel> create() { return std::make_shared<CourseOTMSyncInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(std::vector<std::shared_ptr<TeacherModel>>, teachers, setTeachers);
    KVR_PROPERTY(std::int64_t, orderStatus, setOrderStatus);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(std::uint64_t, saleStatus, setSaleStatus);
    KVR_PROPERTY(std::int64_t, payCount, setPayCount);
    KVR_PROPERTY(std::int64_t, applyCount, setApplyCount);
};

}  // namespace kvr
