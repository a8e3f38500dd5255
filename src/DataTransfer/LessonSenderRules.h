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
    // True when a member of `role` with `identity` ("uid_role", of the account) may send
    // command `name` with `data`. Names that are no command pass: the dispatcher drops
    // them with its own record.
    static bool acceptsCommandDataFromRoleIdentity(const std::string& name, const nlohmann::json& data,
                                                   std::int64_t role, const std::string& identity);
};

}  // namespace kvr
