/*
 * Carries a homework picture as three optional texts, so an unset id, address or description stays
 * distinct from an empty one; HomeWorkDetailModel holds a list of these.
 */
#pragma once
// One picture that sets a homework.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HomeWorkPicItemModel : public BaseModel {
public:
    static std::shared_ptr<HomeWorkPicItemModel> create() { return std::make_shared<HomeWorkPicItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, picId, setPicId);
    KVR_PROPERTY(OptText, picUrl, setPicUrl);
    KVR_PROPERTY(OptText, picDesc, setPicDesc);
};

}  // namespace kvr
