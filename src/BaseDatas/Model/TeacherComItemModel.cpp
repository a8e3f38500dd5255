#include "BaseDatas/Model/TeacherComItemModel.h"

namespace kvr {

const ModelSchema& TeacherComItemModel::schema() {
    using M = TeacherComItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TeacherComItemModel", {
        {"stuId", &M::stuId_},
        {"stuName", &M::stuName_},
        {"postTime", &M::postTime_},
        {"comment", &M::comment_},
        {"courseId", &M::courseId_},
        {"courseTitle", &M::courseTitle_},
        {"rate", &M::rate_},
        {"reply", &M::reply_},
    }));
    return s;
}

}  // namespace kvr
