#pragma once
// One conversation row per sender, pointing at the sender's latest stored message.

#include "BaseDatas/Model/MessageModel.h"

namespace kvr {

class MessageSessionModel : public MessageModel {
public:
    static std::shared_ptr<MessageSessionModel> create() { return std::make_shared<MessageSessionModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Filled by callers for display; not stored.
    KVR_PROPERTY(std::int64_t, unReadCount, setUnReadCount);
};

}  // namespace kvr
