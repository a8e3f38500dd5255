#pragma once
// A teacher's rating counts and one page of student comments.

#include <vector>

#include "BaseDatas/Model/TeacherComItemModel.h"

namespace kvr {

class TeacherCommentModel : public BaseModel {
public:
    static std::shared_ptr<TeacherCommentModel> create() { return std::make_shared<TeacherCommentModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    using ItemList = std::vector<std::shared_ptr<TeacherComItemModel>>;
    KVR_PROPERTY(OptText, teaRate, setTeaRate);
    KVR_PROPERTY(std::int64_t, likeCount, setLikeCount);
    KVR_PROPERTY(std::int64_t, mediumCount, setMediumCount);
    KVR_PROPERTY(std::int64_t, badCount, setBadCount);
    KVR_PROPERTY(ItemList, items, setItems);
};

}  // namespace kvr
