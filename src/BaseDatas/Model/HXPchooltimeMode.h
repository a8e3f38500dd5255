#pragma once
// A time-in-lesson event.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HXPchooltimeMode : public BaseModel {
public:
    static std::shared_ptr<HXPchooltimeMode> create() { return std::make_shared<HXPchooltimeMode>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, userId, setUserId);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, beginTime, setBeginTime);
    KVR_PROPERTY(OptText, duration, setDuration);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, role, setRole);
};

}  // namespace kvr
