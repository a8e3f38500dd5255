#pragma once
// Attributes of the daily start-up event.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HXPUserInfoModel : public BaseModel {
public:
    static std::shared_ptr<HXPUserInfoModel> create() { return std::make_shared<HXPUserInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, uid, setUid);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, schoolName, setSchoolName);
    KVR_PROPERTY(OptText, userName, setUserName);
    KVR_PROPERTY(OptText, role, setRole);
};

}  // namespace kvr
