#pragma once
// Request of the message list: the paging fields of ListParam, and the id of the message
// at "dt", so that a page goes on after it within its second.

#include "BaseDatas/Model/ListParam.h"

namespace kvr {

class MessageParam : public ListParam {
public:
    static std::shared_ptr<MessageParam> create() { return std::make_shared<MessageParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, msgId, setMsgId);
};

}  // namespace kvr
