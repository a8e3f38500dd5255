#pragma once
// The comment counts of a course (all, good, medium, bad) and one page of comments.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CommentModel;

class CourseCommentModel : public BaseModel {
public:
    static std::shared_ptr<CourseCommentModel> create() { return std::make_shared<CourseCommentModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, allCount, setAllCount);
    KVR_PROPERTY(std::int64_t, likeCount, setLikeCount);
    KVR_PROPERTY(std::int64_t, midCount, setMidCount);
    KVR_PROPERTY(std::int64_t, unlikeCount, setUnlikeCount);
    KVR_PROPERTY(std::vector<std::shared_ptr<CommentModel>>, items, setItems);
};

}  // namespace kvr
