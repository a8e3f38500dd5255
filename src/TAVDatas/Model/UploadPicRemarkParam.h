#pragma once
// The address of a teacher's annotated copy of one answer picture.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class UploadPicRemarkParam : public BaseModel {
public:
    static std::shared_ptr<UploadPicRemarkParam> create() { return std::make_shared<UploadPicRemarkParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, homeworkId, setHomeworkId);
    KVR_PROPERTY(OptText, answerId, setAnswerId);
    KVR_PROPERTY(OptText, remarkUrl, setRemarkUrl);
};

}  // namespace kvr
