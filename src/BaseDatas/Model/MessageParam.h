#pragma once
// Request of the message list: the paging fields of ListParam, nothing of its own.

#include "BaseDatas/Model/ListParam.h"

namespace kvr {

class MessageParam : public ListParam {
public:
    static std::shared_ptr<MessageParam> create() { return std::make_shared<MessageParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
};

}  // namespace kvr
