#pragma once
// One line of the lesson chat: a typed line, an announcement, a mute or unmute notice
// or the local welcome line. It travels as the data of "chat" and "send_mute".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class CourseChat {
public:
    // Of a line this user typed: whether it reached the lesson. Kept here only, never sent.
    enum class SendState { Sent, Pending, Failed };

    // Kinds of line.
    static constexpr std::int64_t kTypeText = 1;
    static constexpr std::int64_t kTypeAnnouncement = 3;
    static constexpr std::int64_t kTypeMute = 5;
    static constexpr std::int64_t kTypeUnmute = 6;
    static constexpr std::int64_t kTypeWelcome = 7;
    // UTF-16 units kept of a received line's content. The send bar takes 150 units, which
    // face codes and filtered words at most triple; a longer line is cut here, before it is
    // floated, measured and recorded. Mute and unmute lists are never cut.
    static constexpr std::size_t kMaxReceivedContentLength = 1000;

    // Stamped with the current time in milliseconds since 1970.
    static std::shared_ptr<CourseChat> create();
    // None when "userid", "role", "content" or "msgtype" is missing; "useruri" and
    // "cellSize" are never read. Content past kMaxReceivedContentLength is cut.
    static std::shared_ptr<CourseChat> initWithDictionary(const nlohmann::json& data);
    static std::shared_ptr<CourseChat> initWithString(const std::string& json);

    // Members whose value is none are left out; "useruri" and "cellSize" never appear.
    nlohmann::json toDictionary() const;

    const std::string& userid() const { return userid_; }
    void setUserid(std::string value) { userid_ = std::move(value); }
    const std::string& useruri() const { return useruri_; }
    void setUseruri(std::string value) { useruri_ = std::move(value); }
    const std::optional<std::string>& displayName() const { return displayName_; }
    void setDisplayName(std::optional<std::string> value) { displayName_ = std::move(value); }
    std::int32_t role() const { return role_; }
    void setRole(std::int32_t value) { role_ = value; }
    const std::optional<std::string>& schoolCode() const { return schoolCode_; }
    void setSchoolCode(std::optional<std::string> value) { schoolCode_ = std::move(value); }
    const std::optional<std::string>& imageurl() const { return imageurl_; }
    void setImageurl(std::optional<std::string> value) { imageurl_ = std::move(value); }
    const std::string& content() const { return content_; }
    void setContent(std::string value) { content_ = std::move(value); }
    std::int64_t msgtype() const { return msgtype_; }
    void setMsgtype(std::int64_t value) { msgtype_ = value; }
    const std::optional<std::string>& dt() const { return dt_; }
    void setDt(std::optional<std::string> value) { dt_ = std::move(value); }
    double cellWidth() const { return cellWidth_; }
    double cellHeight() const { return cellHeight_; }
    void setCellSize(double width, double height) { cellWidth_ = width, cellHeight_ = height; }
    SendState sendState() const { return sendState_; }
    void setSendState(SendState state) { sendState_ = state; }

private:
    std::string userid_;
    std::string useruri_;
    std::optional<std::string> displayName_;
    std::int32_t role_ = 0;
    std::optional<std::string> schoolCode_;
    std::optional<std::string> imageurl_;
    std::string content_;
    std::int64_t msgtype_ = 0;
    std::optional<std::string> dt_;
    double cellWidth_ = 0, cellHeight_ = 0;
    SendState sendState_ = SendState::Sent;
};

}  // namespace kvr
