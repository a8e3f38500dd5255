#pragma once
// Who may send which lesson command. The role comes from the sender's account text
// ("uid_role_mediaUid", stamped by the relay), never from the message body.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct LessonSenderRules {
    static constexpr std::int64_t kTeacher = 1;
    static constexpr std::int64_t kParent = 2;
    static constexpr std::int64_t kAssistant = 3;
    static constexpr std::int64_t kStudent = 4;

    // The identity "uid_role" of an account text; "" when it has no role field.
    static std::string identityOfAccount(const std::string& account);
    // The role a sender holds in the lesson: the account's role, except that an account of
    // the teacher's role counts as a teacher only when it is the lesson's own teacher
    // (`teacherId`, a user id; "" while the lesson's teacher is not known); any other
    // teacher holds no role there.
    static std::int64_t roleInLesson(std::int64_t role, const std::string& identity, const std::string& teacherId);
    // True for the listener who entered by class code: the placeholder user "0" of the
    // parent's role (`identity` "uid_role"). A signed-in parent is no listener.
    static bool isClassCodeListener(std::int64_t role, const std::string& identity);
    // The one command the class-code listener sends: the page-sync request (order 7 with
    // its account), so that entering late it still learns the lesson's page.
    static bool isListenerCommand(const std::string& name, const nlohmann::json& data);
    // True when a member of `role` with `identity` ("uid_role", of the account) may send
    // command `name` with `data`. The class-code listener may send only what
    // isListenerCommand allows. Other names that are no command pass: the dispatcher drops
    // them with its own record.
    static bool acceptsCommandDataFromRoleIdentity(const std::string& name, const nlohmann::json& data,
                                                   std::int64_t role, const std::string& identity);
};

}  // namespace kvr
