/*
 * Stores messages once by id, pages through them and keeps their read flags. Both insert paths
 * apply the same id test and leave a stored message as it is, so a repeated batch changes nothing.
 * The conversation list joins MessageSessionTable, which points a sender at a message, with
 * MessageTable for the content. Both page queries can take the time and id of the last row seen
 * and continue strictly after it.
 */
#include "BaseDatas/Adapter/MessageDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/TextNumber.h"
#include "BaseDatas/Model/MessageSessionModel.h"

namespace kvr {

namespace {

// The id is the key: a message without one could never be recognised again, and each
// sync would store it once more.
bool insertable(const std::shared_ptr<MessageModel>& message) {
    return message && message->msgId() && !TextNumber::isBlank(*message->msgId());
}
}  // namespace

bool MessageDataAdapter::insertMessage(const std::shared_ptr<MessageModel>& message) {
    return insertable(message) && SQLiteMapper::insertWhenAbsent(*message);
}

std::vector<std::shared_ptr<MessageModel>> MessageDataAdapter::getMessgeListSendId(
    const std::optional<pf::Date>& date, const std::optional<std::string>& senderId,
    const std::optional<std::string>& beforeMsgId) {
    std::string where;
    std::vector<DbValue> args;
    // The date is bound twice, once per half of the OR. After a page ending at ts 50, id "m7", the
    // next one starts with the lower ids of ts 50, then goes on to older times. The brackets make
    // a sender condition added later apply to both halves, as AND binds tighter than OR. A
    // beforeMsgId without a date is ignored.
    if (date && beforeMsgId) {
        where = "(ts < ? or (ts = ? and msgId < ?))";
        args.emplace_back(*date);
        args.emplace_back(*date);
        args.emplace_back(*beforeMsgId);
    } else if (date) {
        where = "ts < ?";
        args.emplace_back(*date);
    }
    if (!isNullOrEmpty(senderId)) {
        where += where.empty() ? "senderId = ?" : " and senderId = ?";
        args.emplace_back(*senderId);
    }
    return SQLiteMapper::searchAs<MessageModel>(DbCondition(where, args), "ts DESC, msgId DESC", 0, 20);
}

void MessageDataAdapter::batchInserMessageList(const std::vector<std::shared_ptr<MessageModel>>& list) {
    SQLiteMapper::inTransaction(MessageModel::schema(), [&] {
        // One refused message does not end the batch.
        for (auto& message : list)
            if (insertable(message)) SQLiteMapper::insertWhenAbsent(*message);
        return true;
    });
}

std::int64_t MessageDataAdapter::getUnReadCount() {
    return SQLiteMapper::count(MessageModel::schema(), DbCondition::columnsEqual({{"isRead", 0}}));
}

std::int64_t MessageDataAdapter::getUnReadCountBySendId(const std::string& senderId) {
    return SQLiteMapper::count(MessageModel::schema(), DbCondition::columnsEqual({{"senderId", senderId}, {"isRead", 0}}));
}

void MessageDataAdapter::markMessageToReadWithSendId(const std::string& senderId) {
    SQLiteMapper::updateColumns(MessageModel::schema(), {{"isRead", 1}}, DbCondition::columnsEqual({{"senderId", senderId}}));
}

void MessageDataAdapter::markMessageAllToRead() {
    SQLiteMapper::updateColumns(MessageModel::schema(), {{"isRead", 1}}, DbCondition::none());
}

void MessageDataAdapter::markMessageToRead(const std::string& msgId) {
    SQLiteMapper::updateColumns(MessageModel::schema(), {{"isRead", 1}}, DbCondition::columnsEqual({{"msgId", msgId}}));
}

std::vector<std::shared_ptr<MessageModel>> MessageDataAdapter::getMessageChatListWithDT(
    const std::optional<pf::Date>& date, const std::optional<std::string>& afterSenderId) {
    // The query below names this table too, and SQLite rejects a statement on a table that does
    // not exist.
    SQLiteMapper::createTable(MessageSessionModel::schema());
    // The aliases give the joined result plain column names for MessageModel. A session whose
    // message is not in MessageTable drops out of the join.
    std::string sql =
        "SELECT s.senderId AS senderId, s.msgId AS msgId, m.message AS message, m.senderType AS senderType, "
        "m.senderName AS senderName, m.senderHeadImg AS senderHeadImg, m.ts AS ts "
        "FROM MessageSessionTable s JOIN MessageTable m ON m.msgId = s.msgId";
    std::vector<DbValue> args;
    // Ties are ordered by ascending sender id, so the next page takes greater ids: after ts 50,
    // sender "b", the sender "c" at ts 50 still follows.
    if (date && afterSenderId) {
        sql += " WHERE (m.ts < ? OR (m.ts = ? AND s.senderId > ?))";
        args.emplace_back(*date);
        args.emplace_back(*date);
        args.emplace_back(*afterSenderId);
    } else if (date) {
        sql += " WHERE m.ts < ?";
        args.emplace_back(*date);
    }
    // Newest conversation first, so that paging back by time reaches every one.
    sql += " ORDER BY m.ts DESC, s.senderId ASC LIMIT 20";
    return SQLiteMapper::rawQueryAs<MessageModel>(sql, args);
}

}  // namespace kvr
