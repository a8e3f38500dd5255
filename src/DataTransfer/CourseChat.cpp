/*
 * Turns chat lines into JSON objects and back. Received text is parsed under a depth limit,
 * checked for the four required members, cut if it is too long, and only then handed out, so
 * callers get a complete line or null. Optional members stay none when absent and are left out
 * again on the way back, so a missing member never turns into an empty one.
 */
#include "DataTransfer/CourseChat.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

// Chat data is small; deeper nesting is no chat line.
constexpr int kCourseChatMaxDepth = 16;

std::optional<std::string> courseChatOptionalText(const nlohmann::json& data, const char* key) {
    if (!NSDictionaryCategory::ContainsKey(data, key)) return std::nullopt;
    return NSDictionaryCategory::getNSStringValueWithKey(data, key);
}

// A face code as the lines carry it: "<f" and three digits, then ">".
bool courseChatFaceCodeAt(const std::string& text, std::size_t at) {
    // The code is six bytes long, as in "<f012>", so the length test comes first and keeps the
    // index at + 5 inside the text.
    if (at + 6 > text.size() || text.compare(at, 2, "<f") != 0 || text[at + 5] != '>') return false;
    for (std::size_t i = at + 2; i < at + 5; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// `kept` is a prefix of `whole`; when it ends inside a face code, the code goes whole.
void courseChatCutBeforeAnOpenFace(std::string& kept, const std::string& whole) {
    // With whole "hi<f012>" and kept "hi<f0", the last "<f" is at 2 with no ">" after it, and
    // whole has a code there, so "hi" is left. An "<f" that starts no face code stays as typed.
    // The position fits both strings because one is a prefix of the other.
    const std::size_t open = kept.rfind("<f");
    if (open == std::string::npos || kept.find('>', open) != std::string::npos) return;
    if (courseChatFaceCodeAt(whole, open)) kept.resize(open);
}

}  // namespace

std::shared_ptr<CourseChat> CourseChat::create() {
    auto chat = std::make_shared<CourseChat>();
    char digits[32];
    // "%.0f" writes plain digits with no fraction or exponent: 1.5 seconds gives "1500".
    std::snprintf(digits, sizeof digits, "%.0f", std::round(pf::Clock::now() * 1000.0));
    chat->dt_ = digits;
    return chat;
}

std::shared_ptr<CourseChat> CourseChat::initWithDictionary(const nlohmann::json& data) {
    if (!data.is_object()) return nullptr;
    for (const char* key : {"userid", "role", "content", "msgtype"})
        if (!NSDictionaryCategory::ContainsKey(data, key)) return nullptr;
    auto chat = std::make_shared<CourseChat>();
    chat->userid_ = NSDictionaryCategory::getNSStringValueWithKey(data, "userid");
    chat->role_ = NSDictionaryCategory::getIntValueWithKey(data, "role");
    chat->content_ = NSDictionaryCategory::getNSStringValueWithKey(data, "content");
    chat->msgtype_ = NSDictionaryCategory::getNSIntegerValueWithKey(data, "msgtype");
    // The length is tested before cutting, so a line within the limit keeps its content untouched,
    // even if it ends in an unfinished "<f".
    if (chat->msgtype_ != kTypeMute && chat->msgtype_ != kTypeUnmute &&
        pf::Text::length(chat->content_) > kMaxReceivedContentLength) {
        std::string kept = pf::Text::prefixOfComposedCharacters(chat->content_, kMaxReceivedContentLength);
        courseChatCutBeforeAnOpenFace(kept, chat->content_);
        chat->content_ = std::move(kept);
    }
    chat->displayName_ = courseChatOptionalText(data, "displayName");
    chat->schoolCode_ = courseChatOptionalText(data, "schoolCode");
    chat->imageurl_ = courseChatOptionalText(data, "imageurl");
    chat->dt_ = courseChatOptionalText(data, "dt");
    return chat;
}

std::shared_ptr<CourseChat> CourseChat::initWithString(const std::string& json) {
    auto parsed = pf::Json::parse(json, nullptr, kCourseChatMaxDepth);
    return parsed ? initWithDictionary(*parsed) : nullptr;
}

nlohmann::json CourseChat::toDictionary() const {
    nlohmann::json data = {{"userid", userid_}, {"role", role_}, {"content", content_}, {"msgtype", msgtype_}};
    if (displayName_) data["displayName"] = *displayName_;
    if (schoolCode_) data["schoolCode"] = *schoolCode_;
    if (imageurl_) data["imageurl"] = *imageurl_;
    if (dt_) data["dt"] = *dt_;
    return data;
}

}  // namespace kvr
