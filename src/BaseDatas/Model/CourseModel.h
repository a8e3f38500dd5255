#pragma once
// One scheduled lesson of a one-to-many course with its progress steps, keyed by the
// server's step names.

#include <map>

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class CourseStatusModel;

class CourseModel : public RootModel {
public:
    using StatusMap = std::map<std::string, std::shared_ptr<CourseStatusModel>>;

    static std::shared_ptr<CourseModel> create() { return std::make_shared<CourseModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(std::int64_t, scheduleId, setScheduleId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, teaId, setTeaId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(OptText, teaHeadImg, setTeaHeadImg);
    KVR_PROPERTY(OptText, stuId, setStuId);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptText, stuHeadImg, setStuHeadImg);
    KVR_PROPERTY(std::int64_t, beginDate, setBeginDate);
    KVR_PROPERTY(std::int64_t, endDate, setEndDate);
    KVR_PROPERTY(std::uint64_t, complate, setComplate);
    // An entry whose value is not a step object is left out.
    KVR_PROPERTY(StatusMap, status, setStatus);

private:
    // The field table's view of the steps: the JSON dictionary as text.
    OptText statusJson() const;
    void setStatusJson(OptText json);
};

}  // namespace kvr
