#pragma once
// When the class of a lesson was really started and ended, with the server's clock at
// the time of the reply. Each may be absent: a class not started has no start, a running
// one no end, and without the server's clock the device's own stands in.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CourseTimeModel : public BaseModel {
public:
    static std::shared_ptr<CourseTimeModel> create() { return std::make_shared<CourseTimeModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    KVR_PROPERTY(OptDate, sysTime, setSysTime);
};

}  // namespace kvr
