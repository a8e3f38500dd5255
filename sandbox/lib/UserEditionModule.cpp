// The edition's extra "user/" calls: a student's study progress and joining a lesson
// by invitation code as a listening parent. (Registration is the base module's
// "user/register".)

#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// Media user ids handed to listeners start here, apart from every role's own id.
constexpr std::int64_t kFirstListenerId = 690001;

void studyInfo(EndpointCall& call) {
    if (call.user->role != 4 && call.user->role != 2) {
        call.fail(kCodeRefused, "仅学生和家长可查看学习进度");
        return;
    }
    // A parent reads the progress of their children, as the home's packages show it.
    std::vector<std::string> students;
    if (call.user->role == 4) {
        students.push_back(call.user->uid);
    } else {
        json rows = call.ctx.store.query("SELECT stuId FROM tavParents WHERE parentId = ?", json::array({call.user->uid}));
        if (rows.is_array())
            for (const auto& row : rows)
                if (row["stuId"].is_string()) students.push_back(row["stuId"].get<std::string>());
    }
    // As the packages stand now: a lesson finished since the seeding counts.
    std::int64_t bought = 0, taken = 0;
    for (const auto& student : students) {
        json sums = call.ctx.store.queryOne(
            "SELECT COALESCE(SUM(courseCount), 0) AS bought, COALESCE(SUM(pastCourseCount), 0) AS taken FROM "
            "tavPackages WHERE stuId = ?",
            json::array({student}));
        if (!sums.is_object()) continue;
        bought += intField(sums, "bought");
        taken += intField(sums, "taken");
    }
    json adviser = students.empty()
                       ? json(nullptr)
                       : call.ctx.store.queryOne("SELECT r.mobile AS mobile FROM ueAdvisers a JOIN roles r ON "
                                                 "r.uid = a.assistantUid WHERE a.stuUid = ?",
                                                 json::array({students.front()}));
    std::string phone = adviser.is_object() && adviser["mobile"].is_string() ? adviser["mobile"].get<std::string>() : "";
    call.succeed({{"assistantPhone", phone}, {"courseCount", bought}, {"pastCourseCount", taken}});
}

void joinClassroom(EndpointCall& call) {
    const std::string code = textField(call.fields, "inviteCode");
    if (code.empty()) {
        call.fail(kCodeBadRequest, "请输入听课码");
        return;
    }
    json row = call.ctx.store.queryOne("SELECT courseId FROM ueInviteCodes WHERE code = ?", json::array({code}));
    if (row.is_null()) {
        call.fail(kCodeRefused, "听课码无效");
        return;
    }
    const std::string courseId = row["courseId"].get<std::string>();
    // The lesson as it stands now: one the teacher ended during this run is over too.
    json lesson = call.ctx.store.queryOne("SELECT status FROM tavLessons WHERE courseId = ?", json::array({courseId}));
    const std::int64_t status = lesson.is_object() ? intField(lesson, "status") : 0;
    if (!lesson.is_object() || status == 3 || status == 4) {
        call.fail(kCodeRefused, "课程已结束或已取消");
        return;
    }
    auto& store = call.ctx.store;
    std::int64_t listener = 0;
    // The listener has no account: a token of its own opens this one lesson's classroom
    // calls for a while, and nothing else.
    const std::string token = SandboxContext::newToken();
    const double lifetime = call.ctx.tokenLifetime ? call.ctx.tokenLifetime() : 7200.0;
    bool ok = !token.empty() && store.transaction([&] {
        if (!store.execute("INSERT INTO ueListeners(code, joinedAt, courseId, token, expiresAt) VALUES(?, ?, ?, ?, ?)",
                           json::array({code, pf::Clock::now(), courseId, token, pf::Clock::now() + lifetime})))
            return false;
        const std::int64_t id = store.lastInsertRowId();
        listener = kFirstListenerId + id - 1;
        return store.execute("UPDATE ueListeners SET mediaUid = ? WHERE id = ?", json::array({listener, id}));
    });
    if (!ok) {
        call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
        return;
    }
    call.succeed({{"agoraUId", listener}, {"courseId", courseId}, {"access_token", token}});
}

}  // namespace

bool listenerMayCall(const std::string& endpoint) {
    static const char* const kClassroomCalls[] = {
        "course/courseDetail", "course/detail",     "course/queryClassroom", "course/getdynamickey",
        "course/classStatus",  "course/coursewares", "course/classtime",     "course/meetingNotice",
        "course/stay",         "course/classStatistics",
    };
    for (const char* call : kClassroomCalls)
        if (endpoint == call) return true;
    return false;
}

void registerUserEditionModule(EndpointTable& table) {
    table.push_back({"user/studyInfo", Access::SignedIn, Style::Any, Sign::None, studyInfo});
    // A parent who is given a code joins without an account of their own.
    table.push_back({"user/joinClassroom", Access::Public, Style::Any, Sign::None, joinClassroom});
}

bool seedUserEditionModule(SandboxContext& ctx, std::string* error) {
    auto& store = ctx.store;
    for (const char* sql : {
             "CREATE TABLE ueAdvisers (stuUid TEXT PRIMARY KEY, assistantUid TEXT NOT NULL)",
             "CREATE TABLE ueInviteCodes (code TEXT PRIMARY KEY, courseId TEXT NOT NULL)",
             "CREATE TABLE ueListeners (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT, joinedAt REAL, "
             "courseId TEXT, token TEXT UNIQUE, mediaUid INTEGER, expiresAt REAL)",
         })
        if (!store.execute(sql, json(nullptr), error)) return false;
    // The lesson under way and the next one can be joined; a finished one cannot.
    return store.execute("INSERT INTO ueAdvisers VALUES('40001', '30001')", json(nullptr), error) &&
           store.execute("INSERT INTO ueInviteCodes VALUES('KV1004', 'CR1004'), ('KV1005', 'CR1005'), "
                         "('KV1002', 'CR1002')",
                         json(nullptr), error);
}

}  // namespace kvr::sandbox
