#pragma once
// A QQ group of a school section; both keys required.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class QQGroupModel : public BaseModel {
public:
    static std::shared_ptr<QQGroupModel> create() { return std::make_shared<QQGroupModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The group's information as the server gives it.
    KVR_PROPERTY(std::string, qunInfo, setQunInfo);
    KVR_PROPERTY(std::string, qunNumber, setQunNumber);
};

}  // namespace kvr
