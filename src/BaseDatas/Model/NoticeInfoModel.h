#pragma once
// A lesson notice with its page address and a local read flag.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class NoticeInfoModel : public BaseModel {
public:
    static std::shared_ptr<NoticeInfoModel> create() { return std::make_shared<NoticeInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, noticeId, setNoticeId);
    KVR_PROPERTY(OptText, content, setContent);
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(OptText, htmlUrl, setHtmlUrl);
    KVR_PROPERTY(bool, isRead, setIsRead);
};

}  // namespace kvr
