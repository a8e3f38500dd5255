#pragma once
// The reply to a trial-lesson booking.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AppointmentSucModel : public BaseModel {
public:
    static std::shared_ptr<AppointmentSucModel> create() { return std::make_shared<AppointmentSucModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, tips, setTips);
    KVR_PROPERTY(OptText, notice, setNotice);
    // The counsellor's WeChat account.
    KVR_PROPERTY(OptText, assistantWX, setAssistantWX);
};

}  // namespace kvr
