#pragma once
// The body of the report server's device registration ("report/" + "init").

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class GUIDParam : public BaseModel {
public:
    static std::shared_ptr<GUIDParam> create() { return std::make_shared<GUIDParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Filled from this device; `userAgent` stays unset.
    static std::shared_ptr<GUIDParam> getGUIDParam();

    KVR_PROPERTY(OptText, os, setOs);
    KVR_PROPERTY(OptText, osVer, setOsVer);
    KVR_PROPERTY(OptText, deviceType, setDeviceType);
    KVR_PROPERTY(OptText, deviceId, setDeviceId);
    KVR_PROPERTY(OptText, brand, setBrand);
    KVR_PROPERTY(OptText, model, setModel);
    KVR_PROPERTY(OptText, userAgent, setUserAgent);
    KVR_PROPERTY(OptText, verCode, setVerCode);
};

}  // namespace kvr
