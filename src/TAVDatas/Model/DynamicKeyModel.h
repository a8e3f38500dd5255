#pragma once
// The dynamic keys of one sign-in or one lesson. Secrets: kept in memory by the
// sessions that use them, never stored or logged.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class DynamicKeyModel : public BaseModel {
public:
    static std::shared_ptr<DynamicKeyModel> create() { return std::make_shared<DynamicKeyModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, signalingKey, setSignalingKey);
    KVR_PROPERTY(OptText, channelKey, setChannelKey);
    KVR_PROPERTY(OptText, recordingKey, setRecordingKey);
};

}  // namespace kvr
