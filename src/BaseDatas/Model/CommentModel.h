#pragma once
// One comment on a course.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CommentModel : public BaseModel {
public:
    static std::shared_ptr<CommentModel> create() { return std::make_shared<CommentModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, commentId, setCommentId);
    KVR_PROPERTY(OptText, userId, setUserId);
    KVR_PROPERTY(OptText, userName, setUserName);
    // Picture address.
    KVR_PROPERTY(OptText, userHeadImg, setUserHeadImg);
    KVR_PROPERTY(OptText, content, setContent);
    KVR_PROPERTY(std::int64_t, rating, setRating);
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(OptDate, ts, setTs);
};

}  // namespace kvr
