#pragma once
// A banner event of the main page; time is whole seconds as text.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HXPBannerModel : public BaseModel {
public:
    static std::shared_ptr<HXPBannerModel> create() { return std::make_shared<HXPBannerModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, url, setUrl);
    KVR_PROPERTY(OptText, entryTime, setEntryTime);
    KVR_PROPERTY(OptText, time, setTime);
};

}  // namespace kvr
