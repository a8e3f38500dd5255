#pragma once
// A message delivered to the user; the sender texts read as "" when unset, and the
// read keeps "" so a later save writes "" rather than null.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class MessageModel : public BaseModel {
public:
    static std::shared_ptr<MessageModel> create() { return std::make_shared<MessageModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    const std::string& senderId() const { return readText(senderId_); }
    void setSenderId(OptText v) { senderId_ = std::move(v); }
    const std::string& senderName() const { return readText(senderName_); }
    void setSenderName(OptText v) { senderName_ = std::move(v); }
    const std::string& senderHeadImg() const { return readText(senderHeadImg_); }
    void setSenderHeadImg(OptText v) { senderHeadImg_ = std::move(v); }
    const std::string& message() const { return readText(message_); }
    void setMessage(OptText v) { message_ = std::move(v); }

    KVR_PROPERTY(OptText, msgId, setMsgId);
    KVR_PROPERTY(OptDate, ts, setTs);
    KVR_PROPERTY(bool, isRead, setIsRead);
    KVR_PROPERTY(std::int64_t, senderType, setSenderType);

private:
    static const std::string& readText(OptText& text) {
        if (!text) text = std::string();
        return *text;
    }
    mutable OptText senderId_;
    mutable OptText senderName_;
    mutable OptText senderHeadImg_;
    mutable OptText message_;
};

}  // namespace kvr
