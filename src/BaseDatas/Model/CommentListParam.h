#pragma once
// Paging of a course's comments.

#include "BaseDatas/Model/ListParam.h"

namespace kvr {

class CommentListParam : public ListParam {
public:
    static std::shared_ptr<CommentListParam> create() { return std::make_shared<CommentListParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::int64_t, commentType, setCommentType);
};

}  // namespace kvr
