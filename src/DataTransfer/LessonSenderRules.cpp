#include "DataTransfer/LessonSenderRules.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

enum class LessonSenderNeed { AnyMember, Teacher, TeacherOrAssistant, Assistant, Student };

struct LessonSenderRule {
    std::string_view name;
    LessonSenderNeed need;
};

constexpr LessonSenderRule kLessonSenderRules[] = {
    {"data_name_clean", LessonSenderNeed::TeacherOrAssistant},
    {"data_name_select", LessonSenderNeed::TeacherOrAssistant},
    {"data_name_scroll", LessonSenderNeed::TeacherOrAssistant},
    {"send_conf_image_url", LessonSenderNeed::TeacherOrAssistant},
    {"send_conf_page_image_urls", LessonSenderNeed::TeacherOrAssistant},
    {"send_exam", LessonSenderNeed::Teacher},
    // The board handed to a member who was away: the teacher's board alone counts.
    {"send_conf_board_pages", LessonSenderNeed::Teacher},
    {"answer_exam", LessonSenderNeed::Student},
    {"report_exam", LessonSenderNeed::Teacher},
    {"complete_exam", LessonSenderNeed::Teacher},
    {"require_exam_result", LessonSenderNeed::Teacher},
    {"data_name_action", LessonSenderNeed::AnyMember},
    {"chat", LessonSenderNeed::AnyMember},
    {"send_mute", LessonSenderNeed::TeacherOrAssistant},
    {"send_conf_image_url_stu", LessonSenderNeed::AnyMember},
    {"send_conf_image_url_confirm", LessonSenderNeed::TeacherOrAssistant},
    {"send_assistant_visible", LessonSenderNeed::Assistant},
    {"send_microphone_status", LessonSenderNeed::AnyMember},
};

// Class orders: 7 asks for the current page and may come from any member; every other
// order (2 finished, 6 started, 8 clear, and values the classroom ignores) is the teacher's.
constexpr std::int32_t kLessonPageSyncOrder = 7;

bool lessonRoleMeets(LessonSenderNeed need, std::int64_t role) {
    switch (need) {
        case LessonSenderNeed::AnyMember: return true;
        case LessonSenderNeed::Teacher: return role == LessonSenderRules::kTeacher;
        case LessonSenderNeed::TeacherOrAssistant:
            return role == LessonSenderRules::kTeacher || role == LessonSenderRules::kAssistant;
        case LessonSenderNeed::Assistant: return role == LessonSenderRules::kAssistant;
        case LessonSenderNeed::Student: return role == LessonSenderRules::kStudent;
    }
    return false;
}

}  // namespace

std::string LessonSenderRules::identityOfAccount(const std::string& account) {
    auto first = account.find('_');
    if (first == std::string::npos) return "";
    auto second = account.find('_', first + 1);
    return account.substr(0, second);
}

std::int64_t LessonSenderRules::roleInLesson(std::int64_t role, const std::string& identity,
                                             const std::string& teacherId) {
    if (role != kTeacher || teacherId.empty()) return role;
    return identity.substr(0, identity.find('_')) == teacherId ? kTeacher : 0;
}

bool LessonSenderRules::isClassCodeListener(std::int64_t role, const std::string& identity) {
    return role == kParent && identity.substr(0, identity.find('_')) == "0";
}

bool LessonSenderRules::isListenerCommand(const std::string& name, const nlohmann::json& data) {
    return name == "data_name_coursestate_uri" &&
           NSDictionaryCategory::getIntValueWithKey(data, "StateKey") == kLessonPageSyncOrder;
}

bool LessonSenderRules::acceptsCommandDataFromRoleIdentity(const std::string& name, const nlohmann::json& data,
                                                           std::int64_t role, const std::string& identity) {
    // A parent by class code only listens: its one command is the request for the current
    // page when it enters, so it follows the lesson's page. A signed-in parent has its
    // chat and photo offer, as any member.
    if (isClassCodeListener(role, identity)) return isListenerCommand(name, data);
    if (name == "data_name_coursestate" || name == "data_name_coursestate_uri") {
        const auto order = NSDictionaryCategory::getIntValueWithKey(data, "StateKey");
        return order == kLessonPageSyncOrder || role == kTeacher;
    }
    for (const auto& rule : kLessonSenderRules) {
        if (rule.name != name) continue;
        if (!lessonRoleMeets(rule.need, role)) return false;
        // A reply speaks only for its sender.
        if (name == "answer_exam")
            return NSDictionaryCategory::getNSStringValueWithKey(data, "userId") == identity;
        return true;
    }
    return true;
}

}  // namespace kvr
