#include "BaseDatas/Model/CommentModel.h"

namespace kvr {

const ModelSchema& CommentModel::schema() {
    using M = CommentModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CommentModel", {
        {"commentId", &M::commentId_, kOptional},
        {"userId", &M::userId_, kOptional},
        {"userName", &M::userName_, kOptional},
        {"userHeadImg", &M::userHeadImg_, kOptional},
        {"content", &M::content_, kOptional},
        {"rating", &M::rating_, kOptional},
        {"type", &M::type_, kOptional},
        {"ts", &M::ts_, kOptional},
    }));
    return s;
}

}  // namespace kvr
