#pragma once
// An annotated answer picture's address; kept for the screens, no request takes it.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CheckRemarkPicParam : public BaseModel {
public:
    static std::shared_ptr<CheckRemarkPicParam> create() { return std::make_shared<CheckRemarkPicParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, homeworkId, setHomeworkId);
    KVR_PROPERTY(OptText, answerId, setAnswerId);
    KVR_PROPERTY(OptText, remarkUrl, setRemarkUrl);
};

}  // namespace kvr
