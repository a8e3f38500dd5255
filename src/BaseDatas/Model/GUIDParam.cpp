#include "BaseDatas/Model/GUIDParam.h"

#include "BaseDatas/Helper/DataConfig.h"
#include "RVUtils/RVDeviceHelper.h"
#include "RVUtils/RVStaticHelper.h"

namespace kvr {

const ModelSchema& GUIDParam::schema() {
    using M = GUIDParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("GUIDParam", {
        {"os", &M::os_, kOptional},
        {"osVer", &M::osVer_, kOptional},
        {"deviceType", &M::deviceType_, kOptional},
        {"deviceId", &M::deviceId_, kOptional},
        {"brand", &M::brand_, kOptional},
        {"model", &M::model_, kOptional},
        {"userAgent", &M::userAgent_, kOptional},
        {"verCode", &M::verCode_, kOptional},
    }));
    return s;
}

std::shared_ptr<GUIDParam> GUIDParam::getGUIDParam() {
    auto param = create();
    param->os_ = "ios";
    param->osVer_ = RVDeviceHelper::sysVersion();
    param->deviceType_ = DataConfig::GET_DEVIC_MODEL();
    param->deviceId_ = RVStaticHelper::getUDID();
    param->brand_ = "ios";
    param->model_ = RVDeviceHelper::deviceType();
    param->verCode_ = RVDeviceHelper::appVersion();
    return param;
}

}  // namespace kvr
