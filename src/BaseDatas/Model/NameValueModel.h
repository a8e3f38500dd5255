#pragma once
// One id/name item of a menu, filter or reference list ("id" maps to modelId).

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class NameValueModel : public BaseModel {
public:
    static std::shared_ptr<NameValueModel> create() { return std::make_shared<NameValueModel>(); }
    static std::shared_ptr<NameValueModel> initWithIdName(std::int64_t modelId, std::string name);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, modelId, setModelId);
    KVR_PROPERTY(std::string, name, setName);
};

}  // namespace kvr
