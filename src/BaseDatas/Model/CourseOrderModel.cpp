#include "BaseDatas/Model/CourseOrderModel.h"

namespace kvr {

const ModelSchema& CourseOrderModel::schema() {
    using M = CourseOrderModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseOrderModel", {
        {"stuId", &M::stuId_, kRequired},
        {"stuName", &M::stuName_, kRequired},
        {"stuHeadImg", &M::stuHeadImg_, kRequired},
        {"sketchId", &M::sketchId_, kRequired},
        {"courseName", &M::courseName_, kRequired},
        {"process", &M::process_, kRequired},
        {"allCount", &M::allCount_, kRequired},
        {"completedCount", &M::completedCount_, kRequired},
        {"courseReq", &M::courseReq_, kRequired},
        {"textbook", &M::textbook_, kRequired},
        {"textbookVersion", &M::textbookVersion_, kRequired},
        {"sketchType", &M::sketchType_, kRequired},
        {"pay", &M::pay_, kRequired},
    }));
    return s;
}

}  // namespace kvr
