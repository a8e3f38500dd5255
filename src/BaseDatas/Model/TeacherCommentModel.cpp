#include "BaseDatas/Model/TeacherCommentModel.h"

namespace kvr {

const ModelSchema& TeacherCommentModel::schema() {
    using M = TeacherCommentModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TeacherCommentModel", {
        {"teaRate", &M::teaRate_},
        {"likeCount", &M::likeCount_},
        {"mediumCount", &M::mediumCount_},
        {"badCount", &M::badCount_},
        {"items", &M::items_},
    }));
    return s;
}

}  // namespace kvr
