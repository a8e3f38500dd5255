#include "BaseDatas/Model/CommentListParam.h"

namespace kvr {

const ModelSchema& CommentListParam::schema() {
    using M = CommentListParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CommentListParam", ListParam::schema(), {
        {"courseId", &M::courseId_, kOptional},
        {"commentType", &M::commentType_, kOptional},
    }));
    return s;
}

}  // namespace kvr
