#pragma once
// One event of the notice pop-up: noticeType 1 text, 2 activity; eventType 0 shown, 1 closed, 2 link followed.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HXPCommonNoticeModel : public BaseModel {
public:
    static std::shared_ptr<HXPCommonNoticeModel> create() { return std::make_shared<HXPCommonNoticeModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, noticeId, setNoticeId);
    KVR_PROPERTY(std::int64_t, noticeType, setNoticeType);
    KVR_PROPERTY(std::int64_t, eventType, setEventType);
};

}  // namespace kvr
