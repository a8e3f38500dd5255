/*
 * Keeps a sender's conversation row, which points at a message by id. The row is given no text or
 * time; the conversation list takes those from the message.
 */
#include "BaseDatas/Adapter/MessageSessionDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/MessageSessionModel.h"

namespace kvr {

namespace {
std::shared_ptr<MessageSessionModel> sessionOf(const MessageModel& message) {
    auto session = MessageSessionModel::create();
    session->setSenderId(message.senderId());
    session->setMsgId(message.msgId());
    session->setSenderType(message.senderType());
    return session;
}
}  // namespace

bool MessageSessionDataAdapter::insertOrUpdateSession(const std::shared_ptr<MessageModel>& message) {
    if (!message) return false;
    auto session = sessionOf(*message);
    // An unknown sender gets a new row and a known one is updated, so the last message passed in
    // takes the pointer; message times are not compared.
    auto existing = SQLiteMapper::count(MessageSessionModel::schema(),
                                        DbCondition::columnsEqual({{"senderId", message->senderId()}}));
    return existing == 0 ? SQLiteMapper::save(*session) : SQLiteMapper::update(*session);
}

bool MessageSessionDataAdapter::updateSession(const std::shared_ptr<MessageModel>& message) {
    if (!message) return false;
    auto session = sessionOf(*message);
    return SQLiteMapper::update(*session);
}

}  // namespace kvr
