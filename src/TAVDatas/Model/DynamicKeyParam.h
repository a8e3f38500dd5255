#pragma once
// The dynamic-key request of a signed-in user, with or without a lesson.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class DynamicKeyParam : public BaseModel {
public:
    static std::shared_ptr<DynamicKeyParam> create() { return std::make_shared<DynamicKeyParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, agoraUId, setAgoraUId);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    // uid, role and media uid joined by "_".
    KVR_PROPERTY(OptText, account, setAccount);
};

}  // namespace kvr
