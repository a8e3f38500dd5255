#pragma once
// Table access of messages ("MessageTable", user database).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/MessageModel.h"

namespace kvr {

class MessageDataAdapter : public DataAdapter {
public:
    // False (and nothing changes) when the message id is stored already.
    static bool insertMessage(const std::shared_ptr<MessageModel>& message);
    // One page of 20, newest first (ties by id, descending): older than `date` when given,
    // and of its second only the ids below `beforeMsgId` when that is given too; of one
    // sender when given. (date, id) is the stable key to page by: messages of one second
    // are never skipped.
    static std::vector<std::shared_ptr<MessageModel>> getMessgeListSendId(
        const std::optional<pf::Date>& date, const std::optional<std::string>& senderId,
        const std::optional<std::string>& beforeMsgId = std::nullopt);
    static void batchInserMessageList(const std::vector<std::shared_ptr<MessageModel>>& list);
    static std::int64_t getUnReadCount();
    static std::int64_t getUnReadCountBySendId(const std::string& senderId);
    static void markMessageToReadWithSendId(const std::string& senderId);
    static void markMessageAllToRead();
    static void markMessageToRead(const std::string& msgId);
    // The conversation list: each sender's latest message, newest first (ties by sender
    // id), at most 20; older than `date` when given, and of its second only the senders
    // after `afterSenderId` when that is given too.
    static std::vector<std::shared_ptr<MessageModel>> getMessageChatListWithDT(
        const std::optional<pf::Date>& date, const std::optional<std::string>& afterSenderId = std::nullopt);
};

}  // namespace kvr
