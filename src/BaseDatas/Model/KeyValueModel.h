#pragma once
// One row of the per-user settings table: a value kept as text with a remark on how
// it was written ("int", "string" or "bool").

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class KeyValueModel : public BaseModel {
public:
    static std::shared_ptr<KeyValueModel> create() { return std::make_shared<KeyValueModel>(); }
    // A new row with the three fields set and createDate now.
    static std::shared_ptr<KeyValueModel> createWithKeyValRemark(const OptText& key, const OptText& val,
                                                                 const OptText& remark);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, key, setKey);
    KVR_PROPERTY(OptText, val, setVal);
    KVR_PROPERTY(OptText, remark, setRemark);
    KVR_PROPERTY(OptDate, createDate, setCreateDate);
};

}  // namespace kvr
