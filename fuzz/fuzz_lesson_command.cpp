// libFuzzer entry: a lesson command message as the signalling session receives it (a
// plain envelope or a "gzip|" frame): the frame, the envelope, the sender rules for each
// role, and the stroke and chat line its data may hold. Nothing may crash, the decoded
// text stays within its cap, the teacher's and the assistant's commands are refused to
// everyone else, and what parses writes out and reads back the same. Builds with g++
// too; it has no main.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "CourseHandle/DoodleAction.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/LessonSenderRules.h"

namespace lessonfuzz {

bool onlyTeacherMay(std::string_view name) {
    return name == "send_exam" || name == "report_exam" || name == "complete_exam" || name == "require_exam_result";
}

}  // namespace lessonfuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto decoded = kvr::LessonCommandFrame::decode(text);
    if (!decoded) return 0;
    if (decoded->size() > kvr::LessonCommandFrame::kMaxFrameBytes) __builtin_trap();
    auto envelope = kvr::LessonCommandFrame::parseEnvelope(*decoded);
    if (!envelope) return 0;
    if (!envelope->is_object()) __builtin_trap();

    auto nameIt = envelope->find("ActionTypeKey");
    const std::string name = nameIt != envelope->end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
    auto dataIt = envelope->find("data");
    const nlohmann::json body = dataIt != envelope->end() && dataIt->is_object() ? *dataIt : nlohmann::json::object();

    for (std::int64_t role = 0; role <= 5; ++role) {
        const std::string identity = "4000" + std::to_string(role) + "_" + std::to_string(role);
        const bool accepted = kvr::LessonSenderRules::acceptsCommandDataFromRoleIdentity(name, body, role, identity);
        if (accepted && role != kvr::LessonSenderRules::kTeacher && lessonfuzz::onlyTeacherMay(name)) __builtin_trap();
        if (accepted && role != kvr::LessonSenderRules::kAssistant && name == "send_assistant_visible") __builtin_trap();
    }

    if (auto stroke = kvr::DoodleAction::initWithDictionary(body)) {
        auto again = kvr::DoodleAction::initWithDictionary(stroke->toDictionary());
        if (!again || again->toDictionary() != stroke->toDictionary()) __builtin_trap();
    }
    if (auto chat = kvr::CourseChat::initWithDictionary(body)) {
        auto again = kvr::CourseChat::initWithDictionary(chat->toDictionary());
        if (!again || again->toDictionary() != chat->toDictionary()) __builtin_trap();
    }
    // The text of what was received writes again, as the dispatcher hands quiz data on.
    (void)kvr::LessonCommandFrame::envelopeText(*envelope);
    return 0;
}
