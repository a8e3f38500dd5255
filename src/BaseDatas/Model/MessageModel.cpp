/*
 * Builds the field table that carries messages to and from JSON and rows of MessageTable, keyed by
 * msgId. The sender fields and the message go through getters, so an absent text travels as "";
 * msgId and ts bind to their members and stay absent.
 */
#include "BaseDatas/Model/MessageModel.h"

namespace kvr {

const ModelSchema& MessageModel::schema() {
    using M = MessageModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("MessageModel", {
        {"msgId", &M::msgId_, kOptional | kPrimaryKey},
        {"senderId", &M::senderId, &M::setSenderId, kOptional},
        {"senderName", &M::senderName, &M::setSenderName, kOptional},
        {"senderHeadImg", &M::senderHeadImg, &M::setSenderHeadImg, kOptional},
        {"message", &M::message, &M::setMessage, kOptional},
        {"ts", &M::ts_, kOptional},
        {"isRead", &M::isRead_, kOptional},
        {"senderType", &M::senderType_, kOptional},
    }, TableHooks::named("MessageTable")));
    return s;
}

}  // namespace kvr
