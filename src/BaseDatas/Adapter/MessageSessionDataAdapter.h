#pragma once
// Table access of conversation rows ("MessageSessionTable", user database).

#include <memory>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/MessageModel.h"

namespace kvr {

class MessageSessionDataAdapter : public DataAdapter {
public:
    // Points the sender's conversation row at this message.
    static bool insertOrUpdateSession(const std::shared_ptr<MessageModel>& message);
    static bool updateSession(const std::shared_ptr<MessageModel>& message);
};

}  // namespace kvr
