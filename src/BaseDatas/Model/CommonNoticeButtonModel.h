#pragma once
// One button of a pop-up notice.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CommonNoticeButtonModel : public BaseModel {
public:
    static std::shared_ptr<CommonNoticeButtonModel> create() { return std::make_shared<CommonNoticeButtonModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, action, setAction);
    KVR_PROPERTY(OptText, link, setLink);
};

}  // namespace kvr
