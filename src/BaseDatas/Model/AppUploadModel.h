#pragma once
// The update check's answer; every key optional.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AppUploadModel : public BaseModel {
public:
    static std::shared_ptr<AppUploadModel> create() { return std::make_shared<AppUploadModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(bool, hasNew, setHasNew);
    // The update is compulsory.
    KVR_PROPERTY(bool, needForce, setNeedForce);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, downloadUrl, setDownloadUrl);
    // Release notes.
    KVR_PROPERTY(OptText, content, setContent);
};

}  // namespace kvr
