#pragma once
// Both sides' appraisals of one lesson as the teacher sees them. A side that does
// not map is left empty without failing the other.

#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Model/TeacherEvaluateModel.h"

namespace kvr {

class TeacherCourseEvaModel : public BaseModel {
public:
    static std::shared_ptr<TeacherCourseEvaModel> create() { return std::make_shared<TeacherCourseEvaModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::shared_ptr<TeacherEvaluateModel>, send, setSend);
    KVR_PROPERTY(std::shared_ptr<StudentEvaluateModel>, receive, setReceive);

public:
    // Each side travels as JSON text through the field table, so a side that does not
    // map only empties itself.
    OptText sendJson() const;
    void setSendJson(OptText text);
    OptText receiveJson() const;
    void setReceiveJson(OptText text);
};

}  // namespace kvr
