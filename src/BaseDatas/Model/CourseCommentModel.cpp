#include "BaseDatas/Model/CourseCommentModel.h"

#include "BaseDatas/Model/CommentModel.h"

namespace kvr {

const ModelSchema& CourseCommentModel::schema() {
    using M = CourseCommentModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseCommentModel", {
        {"allCount", &M::allCount_, kRequired},
        {"likeCount", &M::likeCount_, kRequired},
        {"midCount", &M::midCount_, kRequired},
        {"unlikeCount", &M::unlikeCount_, kRequired},
        {"items", &M::items_, kOptional},
    }));
    return s;
}

}  // namespace kvr
