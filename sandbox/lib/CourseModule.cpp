// The app server's "course/" module of the one-to-one edition: lessons and the lesson
// calendar, course packages and trial-lesson booking, classroom entry and dynamic keys,
// recorded-lesson files and board photos; the appraisals are CourseEvaluateModule.cpp's.

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "SampleReplay.h"
#include "SandboxEndpoints.h"
#include "SandboxSampleLessons.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

constexpr std::int64_t kMinuteMillis = 60 * 1000;
// A day is 86,400,000 ms and the zone offset below 28,800,000 ms. The offset is fixed, without
// daylight saving, so adding one day to a midnight gives the next midnight.
constexpr std::int64_t kDayMillis = 24 * 60 * kMinuteMillis;
// Days of the calendar are those of the service's own time zone (UTC+8).
constexpr std::int64_t kZoneMillis = 8 * 60 * kMinuteMillis;

constexpr const char* kStudentName = "张小明";
// The seed puts this id on the sample lessons and packages, and ownerCondition matches it for a
// counsellor. The picture path in seedCourseModule has 30001 written out, so the two change
// together.
constexpr const char* kAssistantId = "30001";
// The counsellor's own name, as the account 30001 carries it everywhere else.
constexpr const char* kAssistantName = "赵晓燕";

// Creation and lesson times are kept in whole milliseconds. The key tables differ: their expiresAt
// is the clock's own seconds with a fraction.
std::int64_t nowMillis() { return static_cast<std::int64_t>(std::llround(pf::Clock::now() * 1000.0)); }

// Returns the instant at which the UTC+8 day containing the given moment began. The moment 0
// becomes local 28,800,000, day 0, and the answer is -28,800,000.
std::int64_t dayStart(std::int64_t millis) {
    std::int64_t local = millis + kZoneMillis;
    // C++ division rounds towards zero, so a negative local time is shifted first to round down:
    // local -1 gives -86,400,000 / 86,400,000 = -1, the day before, where plain division would
    // give 0.
    std::int64_t day = local >= 0 ? local / kDayMillis : (local - kDayMillis + 1) / kDayMillis;
    return day * kDayMillis - kZoneMillis;
}

// Lessons and packages a user sees: the student's, the teacher's or the counsellor's own.
std::string ownerCondition(const SessionUser& user) {
    // Each condition holds exactly one placeholder, which callers bind to the user's uid at the
    // matching place, and no OR, so that further AND parts can follow without brackets. The
    // columns named exist in both tavLessons and tavPackages.
    switch (user.role) {
        case 1:
            return "teaId = ?";
        case 3:
            return "assistantId = ?";
        case 2:
            // A parent follows the packages of their children.
            return "stuId IN (SELECT stuId FROM tavParents WHERE parentId = ?)";
        default:
            return "stuId = ?";
    }
}

// A counsellor whose level carries the all-course search reads every package, as the
// staff's replay browser opens any of them.
bool seesAllPackages(EndpointCall& call) {
    if (call.user->role != 3) return false;
    json row = call.ctx.store.queryOne("SELECT level FROM roles WHERE uid = ?", json::array({call.user->uid}));
    // A counsellor without a row in roles counts as level 1 and so sees their own packages alone.
    const std::int64_t level = row.is_null() ? 1 : intField(row, "level");
    return level == 3 || level == 5;
}

// The lesson's appraisal state is the viewer's side's: the student's rating for the
// student and the parents, the teacher's appraisal of the student (1 once given) for the
// teacher and the counsellor.
json viewersEvaluateStatus(const EndpointCall& call, const json& row) {
    const int role = call.user->role;
    // The stored column is written from the student's rating, so it serves students and parents as
    // it stands.
    if (role != 1 && role != 3) return row["evaluateStatus"];
    // The teacher's side is found by its appraisal row. This costs one more query for each lesson
    // of a list.
    const bool appraised = !call.ctx.store
                                .queryOne("SELECT 1 AS ok FROM tavEvaluations WHERE courseId = ? AND fromUid = ?",
                                          json::array({row["courseId"], row["teaId"]}))
                                .is_null();
    return appraised ? 1 : 0;
}

// The row is taken by value because its evaluateStatus is replaced by the viewer's before the
// number fields are copied. The fields are picked one by one, so a new column of tavLessons does
// not reach the client by itself; sketchId, assistantId and classroomId stay out in this way.
json lessonObject(const EndpointCall& call, json row) {
    const ReplyShape& shape = call.shape;
    row["evaluateStatus"] = viewersEvaluateStatus(call, row);
    json lesson = {{"courseId", row["courseId"]},
                   {"title", row["title"]},
                   {"subjectName", row["subjectName"]},
                   {"teaId", row["teaId"]},
                   {"teaName", row["teaName"]},
                   {"teaHeadImg", row["teaHeadImg"]},
                   {"stuId", row["stuId"]},
                   {"stuName", row["stuName"]},
                   {"stuHeadImg", row["stuHeadImg"]}};
    shape.putTime(lesson, "startTime", intField(row, "startTime"));
    shape.putTime(lesson, "endTime", intField(row, "endTime"));
    for (const char* key : {"coursewareStatus", "classroomStatus", "status", "evaluateStatus", "playbackStatus"})
        lesson[key] = shape.number(intField(row, key));
    return lesson;
}

// The row goes out as it is, so a column added to tavPackages appears in the replies of all and
// detail at once.
json packageObject(const json& row) { return row; }

// The condition text is joined into the statement, while its values travel in params, in the order
// of the placeholders. The default limit of -1 means no paging.
json lessons(const EndpointCall& call, const std::string& where, const json& params, std::int64_t limit = -1,
             std::int64_t offset = 0) {
    json items = json::array();
    std::string sql = "SELECT * FROM tavLessons WHERE " + where + " ORDER BY startTime";
    json args = params;
    if (limit >= 0) {
        // The paging placeholders come last in the text, so their values must be appended after
        // those of the condition.
        sql += " LIMIT ? OFFSET ?";
        args.push_back(limit);
        args.push_back(offset);
    }
    for (auto& row : call.ctx.store.query(sql, args)) items.push_back(lessonObject(call, row));
    return items;
}

// Page 1 and 10 rows when the client sends none.
constexpr PageRule kPageRule{10, 100, true};

// Lets a handler fetch the lesson and test it in one expression. On false the call has already
// been failed and the handler just returns. The qualified name is needed: inside this namespace
// the plain name finds this function first and hides the one with two parameters.
bool requireLesson(EndpointCall& call, json& lesson, LessonRole role = LessonRole::Member) {
    lesson = kvr::sandbox::requireLesson(call, role);
    return !lesson.is_null();
}

// --- Lessons ---------------------------------------------------------------------------

void stay(EndpointCall& call) {
    auto page = requirePage(call, kPageRule);
    if (!page) return;
    // The filter is applied before the page is cut, so a page is filled with lessons of status 1
    // or 2 and not thinned out afterwards.
    json items = lessons(call, ownerCondition(*call.user) + " AND status IN (1, 2)",
                         json::array({call.user->uid}), page->limit, page->offset);
    call.succeed({{"items", items}});
}

void detailList(EndpointCall& call) {
    // The condition and its values grow side by side. A student asking for one package on one day
    // ends with "stuId = ? AND sketchId = ? AND startTime >= ? AND startTime < ?" and four values
    // in that order.
    std::string where = ownerCondition(*call.user);
    json args = json::array({call.user->uid});
    if (hasField(call.fields, "sketchId")) {
        // The wider view applies when a package is named; without sketchId even such a counsellor
        // gets their own lessons.
        if (seesAllPackages(call)) {
            where = "1 = 1";
            // "1 = 1" has no placeholder, so the uid bound for the owner condition must go, or
            // later values would shift by one place.
            args = json::array();
        }
        where += " AND sketchId = ?";
        args.push_back(textField(call.fields, "sketchId"));
    }
    if (hasField(call.fields, "date")) {
        auto date = requireMoment(call, "date");
        if (!date) return;
        // The day is half open: a lesson starting exactly at the next midnight belongs to the next
        // day and is not listed twice.
        std::int64_t start = dayStart(*date);
        where += " AND startTime >= ? AND startTime < ?";
        args.push_back(start);
        args.push_back(start + kDayMillis);
    }
    call.succeed({{"items", lessons(call, where, args)}});
}

void courseDetail(EndpointCall& call) {
    json lesson;
    if (requireLesson(call, lesson)) call.succeed(lessonObject(call, lesson));
}

void calander(EndpointCall& call) {
    if (!hasField(call.fields, "month")) {
        call.fail(kCodeBadRequest, "缺少月份");
        return;
    }
    // The month of the given moment, in the service's zone: walk its days.
    auto moment = requireMoment(call, "month");
    if (!moment) return;
    std::int64_t day = dayStart(*moment);
    // The walk goes back from the given day until the day before lies in another month, then
    // forward from the first until the month changes. The end is thus the first midnight of the
    // next month, as the query's exclusive bound needs.
    std::int64_t first = day;
    // Gives year and month as one number, such as 197001, so that equal months of different years
    // do not compare equal.
    auto monthOf = [](std::int64_t millis) {
        // The arguments here are day starts, so the division leaves no remainder and negative
        // times need no extra rounding.
        std::int64_t days = (millis + kZoneMillis) / kDayMillis;
        // Civil-from-days (proleptic Gregorian).
        days += 719468;
        // Counts whole spans of 400 years, 146,097 days each, rounding down for days before the
        // starting point. The day within the span then lies between 0 and 146,096.
        std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        std::int64_t doe = days - era * 146097;
        // The counted year begins on 1 March, which puts the leap day at its end. For 1 January
        // 1970 the day count is 719,468, the span 4 and the day within it 135,080, which gives
        // year 369 and day 306.
        std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        std::int64_t mp = (5 * doy + 2) / 153;
        // The month index starts at 0 for March. Day 306 gives index 10, so month 1.
        std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
        // January and February belong to the following calendar year, hence the added 1: 369 +
        // 1600 + 1 = 1970, and the result is 197001.
        return (yoe + era * 400 + (month <= 2)) * 100 + month;
    };
    const std::int64_t month = monthOf(day);
    while (monthOf(first - kDayMillis) == month) first -= kDayMillis;
    std::int64_t end = first;
    while (monthOf(end) == month) end += kDayMillis;
    json dates = json::array();
    // No day start can be -1, since each lies 8 hours before a multiple of 24 hours, so the first
    // row is added in any case.
    std::int64_t last = -1;
    for (auto& row : call.ctx.store.query("SELECT startTime FROM tavLessons WHERE " + ownerCondition(*call.user) +
                                              " AND startTime >= ? AND startTime < ? ORDER BY startTime",
                                          json::array({call.user->uid, first, end}))) {
        std::int64_t start = dayStart(row["startTime"].get<std::int64_t>());
        // Rows come sorted by time, so lessons of the same day stand together and comparing with
        // the previous one is enough to list each day once.
        if (start != last) dates.push_back(start);
        last = start;
    }
    call.succeed({{"dates", dates}});
}

// --- Packages and booking --------------------------------------------------------------

void all(EndpointCall& call) {
    auto page = requirePage(call, kPageRule);
    if (!page) return;
    json items = json::array();
    // sketchId is the primary key, so the order has no ties and consecutive pages neither repeat
    // nor skip a package while the table stays the same.
    for (auto& row : call.ctx.store.query("SELECT * FROM tavPackages WHERE " + ownerCondition(*call.user) +
                                              " ORDER BY sketchId LIMIT ? OFFSET ?",
                                          json::array({call.user->uid, page->limit, page->offset})))
        items.push_back(packageObject(row));
    call.succeed({{"items", items}});
}

// A package as the staff's search answers it: numbers as text and optional fields left
// out or null in the varied form.
json adminPackageObject(const json& row, const ReplyShape& shape) {
    json out = row;
    for (const char* key : {"sketchType", "courseCount", "pastCourseCount", "appointmentStatus", "status"})
        out[key] = shape.number(intField(row, key));
    for (const char* key : {"teaHeadImg", "stuHeadImg", "subTitle", "assistantHeadImg", "assistantPhone",
                            "changeStatusText"})
        shape.leaveOut(out, key);
    // Runs after the optional fields are settled and treats nulls from the table alike, such as a
    // package with no teacher's name: the key is dropped unless the shape asks for null. Erasing
    // gives the next position, so the loop advances in one way or the other, never both.
    for (auto it = out.begin(); it != out.end();)
        it = it->is_null() && !shape.nullForUnset ? out.erase(it) : std::next(it);
    return out;
}

// The staff's search over every package: counsellors only. Grades are matched by their
// list id whether a package stores "7" or "G7".
void adminAll(EndpointCall& call) {
    if (call.user->role != 3) return call.fail(kCodeRefused, "没有权限");
    auto page = requirePage(call, kPageRule);
    if (!page) return;
    std::string where = "1 = 1";
    json args = json::array();
    std::string subjectId = textField(call.fields, "subjectId");
    // An empty id and "0" both mean no filter; the same holds for the grade below.
    if (!subjectId.empty() && subjectId != "0") {
        where += " AND subjectId = ?";
        args.push_back(subjectId);
    }
    std::string gradeId = textField(call.fields, "gradeId");
    if (!gradeId.empty() && gradeId != "0") {
        where += " AND (gradeId = ? OR gradeId = 'G' || ?)";
        // Bound twice, once for each form. In SQL the joining "||" binds tighter than "=", so "7"
        // is compared with the stored id and then as "G7".
        args.push_back(gradeId);
        args.push_back(gradeId);
    }
    // A missing type reads as -1. Zero and negative values leave the search open to both types.
    std::int64_t type = intField(call.fields, "sketchType", -1);
    if (type > 0) {
        where += " AND sketchType = ?";
        args.push_back(type);
    }
    std::string keyword = textField(call.fields, "keyword");
    if (!keyword.empty()) {
        where += " AND (instr(title, ?) > 0 OR instr(stuName, ?) > 0 OR instr(teaName, ?) > 0)";
        // The keyword is sought in three columns, so it is bound three times. instr takes it
        // literally, so "%" and "_" have no special meaning. A missing teacher's name does not
        // stop a match on the title or the student.
        args.push_back(keyword);
        args.push_back(keyword);
        args.push_back(keyword);
    }
    // The page's values go last, after those of whichever filters were added.
    args.push_back(page->limit);
    args.push_back(page->offset);
    json items = json::array();
    for (auto& row : call.ctx.store.query("SELECT * FROM tavPackages WHERE " + where + " ORDER BY sketchId LIMIT ? OFFSET ?",
                                          args))
        items.push_back(adminPackageObject(row, call.shape));
    call.succeed({{"items", items}});
}

// Fills the package or fails the call. A missing id, an unknown package and one that belongs to
// somebody else all get the same answer, so the reply does not tell them apart.
bool requirePackage(EndpointCall& call, json& package) {
    std::string sketchId = textField(call.fields, "sketchId");
    if (sketchId.empty())
        package = nullptr;
    else if (seesAllPackages(call))
        package = call.ctx.store.queryOne("SELECT * FROM tavPackages WHERE sketchId = ?", json::array({sketchId}));
    else
        package = call.ctx.store.queryOne("SELECT * FROM tavPackages WHERE sketchId = ? AND " +
                                              ownerCondition(*call.user),
                                          json::array({sketchId, call.user->uid}));
    if (package.is_null()) {
        call.fail(kCodeRefused, "课程包不存在");
        return false;
    }
    return true;
}

void detail(EndpointCall& call) {
    json package;
    if (!requirePackage(call, package)) return;
    // Works on a copy of the row, from which a key can be removed before it is sent.
    json out = packageObject(package);
    out.erase("sketchId");  // the client keeps the id it asked for
    call.succeed(out);
}

void viewChangeStatus(EndpointCall& call) {
    json package;
    if (requirePackage(call, package)) call.succeed({{"changeStatusText", package["changeStatusText"]}});
}

void remind(EndpointCall& call) {
    json package;
    if (!requirePackage(call, package)) return;
    // The table has no unique key, so each request adds a row of its own, with the user who asked
    // and the time.
    call.ctx.store.execute("INSERT INTO tavReminders(sketchId, uid, createTime) VALUES(?, ?, ?)",
                           json::array({package["sketchId"], call.user->uid, nowMillis()}));
    call.succeed({{"alert", "已提醒辅导老师为您排课"}});
}

void appointment(EndpointCall& call) {
    std::string name = textField(call.fields, "studentName");
    std::string phone = textField(call.fields, "phone");
    // Name and phone are the two required fields. Grade and subject are stored as sent, even when
    // empty.
    if (name.empty() || phone.empty()) {
        call.fail(kCodeBadRequest, "请填写姓名和手机号");
        return;
    }
    call.ctx.store.execute(
        "INSERT INTO tavAppointments(uid, studentName, phone, gradeId, subjectId, createTime) VALUES(?, ?, ?, ?, ?, ?)",
        json::array({call.user->uid, name, phone, textField(call.fields, "gradeId"),
                     textField(call.fields, "subjectId"), nowMillis()}));
    call.succeed({{"tips", "预约成功"},
                  {"notice", "辅导老师将在24小时内与您联系，安排试听课时间"},
                  // The address of the counsellor's contact code picture.
                  {"assistantWX", call.ctx.config.string("sandbox.assistantWX",
                                                         call.ctx.baseUrl() + "/static/qr/assistant-" + kAssistantId + ".png")}});
}

void isAppointment(EndpointCall& call) {
    // Bookings are not limited to one for each user, so the question is whether a row exists at
    // all; the constant column merely gives the query something to return.
    bool booked = !call.ctx.store.queryOne("SELECT 1 AS ok FROM tavAppointments WHERE uid = ?",
                                           json::array({call.user->uid}))
                       .is_null();
    call.succeed({{"isAppointment", booked ? 1 : 0}});
}

// --- Classroom entry -------------------------------------------------------------------

void queryClassroom(EndpointCall& call) {
    json lesson;
    // This is where a client learns the classroomId, which lessonObject leaves out. The seed forms
    // it as "room_" and the courseId.
    if (requireLesson(call, lesson))
        call.succeed({{"classroomId", lesson["classroomId"]}, {"status", lesson["status"]}});
}

void getdynamickey(EndpointCall& call) {
    json lesson;
    // The lesson is optional. Without courseId it stays null and the signalling key is stored with
    // no channel; with one, the caller must be a member of that lesson.
    if (hasField(call.fields, "courseId") && !requireLesson(call, lesson)) return;
    // Fresh keys for every request: they are secrets of one sign-in or one lesson.
    const std::string signalingKey = SandboxContext::newToken();
    const std::string channelKey = SandboxContext::newToken();
    const std::string recordingKey = SandboxContext::newToken();
    // In seconds, as it is added to the clock directly below; without a configured lifetime a key
    // lasts two hours.
    const double lifetime = call.ctx.tokenLifetime ? call.ctx.tokenLifetime() : 7200.0;
    // A listener's media user id comes from the session. For other users it is looked up by uid
    // and role together, so it belongs to the role they are signed in with.
    json role = call.user->isListener()
                    ? json{{"agoraUId", call.user->listenerMediaUid}}
                    : call.ctx.store.queryOne("SELECT agoraUId FROM roles WHERE uid = ? AND role = ?",
                                              json::array({call.user->uid, call.user->role}));
    // Without a whole-number media user id there is no account or member to issue a key to, so no
    // row is written.
    if (!role.is_null() && role["agoraUId"].is_number_integer()) {
        // The signalling relay logs an account in only with a key issued to exactly the
        // caller's own account text ("uid_role_mediaUid"), until the key expires; a key
        // asked for a lesson also lets that account into the lesson's channel, and only
        // that one.
        const std::string own = call.user->uid + "_" + std::to_string(call.user->role) + "_" +
                                std::to_string(role["agoraUId"].get<std::int64_t>());
        // A key that could not be stored would be refused by the relays: no reply hands it out.
        bool stored = true;
        // The account text is built here from the session and compared with the request, so a key
        // is never stored for a name the client made up. Uid 30001 in role 3 with media id 77 must
        // send "30001_3_77".
        if (textField(call.fields, "account") == own)
            stored = call.ctx.store.execute(
                "INSERT INTO signalKeys(signalKey, account, channel, expiresAt) VALUES(?, ?, ?, ?)",
                json::array({signalingKey, own, lesson.is_null() ? json(nullptr) : lesson["courseId"],
                             pf::Clock::now() + lifetime}));
        // The media relay lets a member into the lesson's channel only with a channel key
        // issued for that lesson to the caller's own media user id, until it expires.
        if (stored && !lesson.is_null()) {
            // The media user id is the caller's own, found above, and not one from the request.
            // Its result replaces stored, so a failure here also stops the recording key and leads
            // to the refusal below.
            stored = call.ctx.store.execute(
                "INSERT INTO mediaKeys(channelKey, channel, mediaUid, expiresAt) VALUES(?, ?, ?, ?)",
                json::array({channelKey, lesson["courseId"], role["agoraUId"], pf::Clock::now() + lifetime}));
            // The recording of the lesson's sound is the lesson's teacher's to start and stop.
            if (stored && !call.user->isListener() && call.user->role == 1 && textField(lesson, "teaId") == call.user->uid)
                stored = call.ctx.store.execute(
                    "INSERT INTO recordingKeys(recordingKey, channel, mediaUid, expiresAt) VALUES(?, ?, ?, ?)",
                    json::array({recordingKey, lesson["courseId"], role["agoraUId"], pf::Clock::now() + lifetime}));
        }
        // The inserts are separate statements, so a row written before the failure stays until it
        // is no longer valid, but its key is not sent to the client.
        if (!stored) {
            call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
            return;
        }
    }
    // The reply has the same three fields for every caller. What a key is good for depends on the
    // row stored for it: for example, a recordingKey is entered just for the lesson's teacher.
    call.succeed({{"signalingKey", signalingKey},
                  {"channelKey", channelKey},
                  {"recordingKey", recordingKey}});
}

// --- Recorded lessons ------------------------------------------------------------------

constexpr std::int64_t kPlayFileVoice = 7;
// A board photo's address is a file store link, never a document.
constexpr std::size_t kMaxPicUrlBytes = 2048;

void getPlayInfo(EndpointCall& call) {
    json lesson;
    if (!requireLesson(call, lesson)) return;
    json items = json::array();
    // The order by rowid keeps the files in the order in which syncPlaybackUrl inserted them.
    for (auto& row : call.ctx.store.query("SELECT type, url, pageId, size FROM tavPlayFiles WHERE courseId = ? "
                                          "ORDER BY rowid",
                                          json::array({lesson["courseId"]})))
        items.push_back(row);
    // The voice of a lesson taught here is the service's own recording, beside the files
    // the teacher's tablet uploaded.
    bool listsVoice = false;
    // A voice file that the client listed itself takes precedence, so the reply does not carry the
    // service's recording as a second one.
    for (const auto& item : items) listsVoice = listsVoice || intField(item, "type") == kPlayFileVoice;
    const std::string courseId = lesson["courseId"].get<std::string>();
    if (!listsVoice)
        if (auto size = recordedVoiceSize(call.ctx.recordingsDirectory, courseId))
            items.push_back({{"type", kPlayFileVoice},
                             {"url", (call.ctx.baseUrl ? call.ctx.baseUrl() : std::string()) + "/static/playback/" +
                                         courseId + "/voice.mp4"},
                             {"pageId", 0},
                             {"size", *size}});
    call.succeed({{"courseId", lesson["courseId"]}, {"courseName", lesson["title"]}, {"courseDataUrl", items}});
}

// The teacher's client uploads the recording, so only the teacher names its files.
void syncPlaybackUrl(EndpointCall& call) {
    json lesson;
    if (!requireLesson(call, lesson, LessonRole::Teacher)) return;
    // An absent list counts as an empty one, which clears the lesson's files below; an explicit
    // null is not an array and is refused.
    const json& files = call.fields.contains("courseDataUrl") ? call.fields["courseDataUrl"] : json::array();
    if (!files.is_array()) {
        call.fail(kCodeBadRequest, "文件列表格式错误");
        return;
    }
    // A new list replaces the old one as a whole. Removal and inserts share one transaction, and
    // the first statement that fails ends it with false.
    bool ok = call.ctx.store.transaction([&] {
        if (!call.ctx.store.execute("DELETE FROM tavPlayFiles WHERE courseId = ?", json::array({lesson["courseId"]})))
            return false;
        for (auto& file : files) {
            // Entries that are not objects are passed over, and the rest of the list is still
            // stored.
            if (!file.is_object()) continue;
            if (!call.ctx.store.execute("INSERT INTO tavPlayFiles(courseId, type, url, pageId, size) VALUES(?, ?, ?, ?, ?)",
                                        json::array({lesson["courseId"], intField(file, "type"), textField(file, "url"),
                                                     intField(file, "pageId"), intField(file, "size")})))
                return false;
        }
        return true;
    });
    if (!ok) {
        call.fail(kCodeServerError, "保存回放文件失败");
        return;
    }
    // Marked once the files are stored, so the lesson does not announce a replay whose list failed
    // to save. The value 1 is also what the seed takes as having replay files.
    call.ctx.store.execute("UPDATE tavLessons SET playbackStatus = 1 WHERE courseId = ?",
                           json::array({lesson["courseId"]}));
    call.succeed(json::object());
}

// A photo the teacher (or the counsellor) makes a board page: it joins the lesson's class
// photos, which the courseware reply lists for everyone entering later, and the count it
// answers is of all of them, the photos the lesson had before included, so the new page's
// number follows the last photo page's.
void sync(EndpointCall& call) {
    json lesson;
    if (!requireLesson(call, lesson, LessonRole::Staff)) return;
    std::string picUrl = textField(call.fields, "picUrl");
    if (picUrl.empty()) {
        call.fail(kCodeBadRequest, "缺少图片地址");
        return;
    }
    const bool web = picUrl.rfind("https://", 0) == 0 || picUrl.rfind("http://", 0) == 0;
    // The size is counted in bytes, and blanks or line breaks are refused anywhere in the address.
    if (!web || picUrl.size() > kMaxPicUrlBytes || picUrl.find_first_of(" \t\r\n") != std::string::npos) {
        call.fail(kCodeBadRequest, "图片地址无效");
        return;
    }
    std::int64_t picCount = -1;
    // Counting and inserting belong together in one transaction, because the count before the
    // insert becomes the new photo's place. Apart, two photos sent at once could both take the
    // same place.
    const bool ok = call.ctx.store.transaction([&] {
        json count = call.ctx.store.queryOne("SELECT COUNT(*) AS n FROM sharedCoursewares WHERE courseId = ? AND "
                                             "owner = 'pictures'",
                                             json::array({lesson["courseId"]}));
        if (count.is_null()) return false;
        const std::int64_t before = count["n"].get<std::int64_t>();
        // Places start at 0 and are stored as text. With three photos present the new one gets "3"
        // and the reply says 4. The one address serves as both the full picture and the thumbnail.
        if (!call.ctx.store.execute("INSERT INTO sharedCoursewares(courseId, owner, original, thumbnail, imgOrder) "
                                    "VALUES(?, 'pictures', ?, ?, ?)",
                                    json::array({lesson["courseId"], picUrl, picUrl, std::to_string(before)})))
            return false;
        picCount = before + 1;
        return true;
    });
    if (!ok || picCount < 0) {
        call.fail(kCodeServerError, "保存图片失败");
        return;
    }
    call.succeed({{"picCount", picCount}});
}

}  // namespace

// Returns the lesson's full row, or null after it has already failed the call, so a caller must
// return at once on null and not answer again. Both the lesson handlers and the appraisals rely on
// it.
json requireLesson(EndpointCall& call, LessonRole role) {
    const std::string courseId = textField(call.fields, "courseId");
    if (courseId.empty()) {
        call.fail(kCodeBadRequest, "缺少课程编号");
        return json(nullptr);
    }
    if (call.user->isListener()) {
        // A listener follows the one lesson of its class code, as a member only.
        json lesson = courseId == call.user->listenerCourseId
                          ? call.ctx.store.queryOne("SELECT * FROM tavLessons WHERE courseId = ?", json::array({courseId}))
                          : json(nullptr);
        if (lesson.is_null() || role != LessonRole::Member) {
            call.fail(kCodeRefused, lesson.is_null() ? "课程不存在" : "没有权限");
            return json(nullptr);
        }
        return lesson;
    }
    const std::string& uid = call.user->uid;
    // A parent signed in as parent follows the lessons of their children, as a member only.
    json lesson = call.ctx.store.queryOne(
        "SELECT * FROM tavLessons WHERE courseId = ? AND (stuId = ? OR teaId = ? OR assistantId = ? OR "
        "(? = 2 AND stuId IN (SELECT stuId FROM tavParents WHERE parentId = ?)))",
        json::array({courseId, uid, uid, uid, call.user->role, uid}));
    // Someone outside the lesson gets the same answer as for an unknown courseId. "No permission"
    // is kept for members who lack the role asked for.
    if (lesson.is_null()) {
        call.fail(kCodeRefused, "课程不存在");
        return lesson;
    }
    // A column may be null, for instance when no teacher is set, and get would throw on it; such a
    // column simply matches nobody.
    auto is = [&](const char* column) { return lesson[column].is_string() && lesson[column].get<std::string>() == uid; };
    // The query has already established membership, and this narrows it by role. A counsellor
    // passes as Member and Staff but not as Participant, so they can read an appraisal yet not
    // write one; a parent passes as Member alone.
    bool allowed = role == LessonRole::Member || (role == LessonRole::Teacher && is("teaId")) ||
                   (role == LessonRole::Staff && (is("teaId") || is("assistantId"))) ||
                   (role == LessonRole::Participant && (is("teaId") || is("stuId")));
    if (!allowed) {
        call.fail(kCodeRefused, "没有权限");
        return json(nullptr);
    }
    return lesson;
}

void registerCourseModule(EndpointTable& table) {
    // The signature rule is given for each endpoint, while sign-in is required for all of them.
    auto add = [&](const char* name, Sign sign, EndpointHandler handler) {
        table.push_back({std::string("course/") + name, Access::SignedIn, Style::Any, sign, std::move(handler)});
    };
    add("stay", Sign::None, stay);
    add("detailList", Sign::None, detailList);
    add("courseDetail", Sign::Fixed, courseDetail);
    add("calander", Sign::None, calander);
    add("all", Sign::None, all);
    add("adminAll", Sign::None, adminAll);
    add("detail", Sign::None, detail);
    add("viewChangeStatus", Sign::None, viewChangeStatus);
    add("remind", Sign::None, remind);
    add("appointment", Sign::None, appointment);
    add("isAppointment", Sign::None, isAppointment);
    add("queryClassroom", Sign::Fixed, queryClassroom);
    add("getdynamickey", Sign::Fixed, getdynamickey);
    add("getPlayInfo", Sign::None, getPlayInfo);
    add("syncPlaybackUrl", Sign::None, syncPlaybackUrl);
    add("sync", Sign::None, sync);
    registerCourseEvaluateEndpoints(table);
}

// Packages of other students, teachers and counsellors of the service, which only the
// staff's search shows: enough for two pages of 20, over several grades, subjects and
// both types; one has no teacher's name yet.
static bool seedStaffPackages(SandboxContext& ctx, const std::string& base, std::string* error) {
    static const char* const kTitles[] = {"力学专题突破", "阅读理解精讲", "方程与不等式", "化学方程式配平",
                                          "古诗文赏析",   "英语写作提升", "几何证明入门", "电路与电流"};
    static const char* const kTeachers[] = {"周敏", "吴海涛", "郑雪", "冯志远", "何静"};
    static const char* const kStudents[] = {"林可欣", "黄子轩", "马一诺", "高睿", "罗思琪", "梁浩然", "宋雨桐"};
    static const char* const kSubjects[] = {"语文", "数学", "英语", "物理", "化学"};
    static const char* const kGrades[] = {"五年级", "七年级", "八年级", "九年级", "高一"};
    static const int kGradeIds[] = {5, 7, 8, 9, 10};
    for (int i = 0; i < 23; ++i) {
        // The grade moves on every second package and the subject on each one, so the two do not
        // run in step. Package 22 gets subject 2 and grade 11 % 5 = 1.
        const int subject = i % 5, grade = (i / 2) % 5;
        // The number is padded to three digits, SK2007 and SK2012, so that sorting by sketchId as
        // text follows the numbers.
        const std::string sketchId = "SK2" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
        // The remainder is also the index of the name, so an id always goes with the same teacher;
        // students do the same with 7.
        const std::string teaId = "1900" + std::to_string(i % 5);
        const std::string stuId = "4900" + std::to_string(i % 7);
        // Type 1 packages have a single lesson, not yet taken. The others have 12 with at most 11
        // taken, so none is finished and status 2 fits them all.
        const int type = i % 3 == 0 ? 1 : 2;
        const std::string title = std::string(kGrades[grade]) + kSubjects[subject] + kTitles[i % 8];
        json teacher = i == 22 ? json(nullptr) : json(kTeachers[i % 5]);
        json row = json::array({sketchId, type, teaId, teacher, base + "/static/avatar/" + teaId + ".png", stuId,
                                kStudents[i % 7], base + "/static/avatar/" + stuId + ".png", title,
                                std::string(kSubjects[subject]) + "专题", type == 1 ? 1 : 12, type == 1 ? 0 : i % 12,
                                type == 1 ? 1 : 0, 2, "30009", "孙老师", base + "/static/avatar/30009.png",
                                "13800000009", "本课程包暂无变更", "G" + std::to_string(kGradeIds[grade]),
                                kGrades[grade], std::to_string(subject + 1), kSubjects[subject]});
        // The values are given by position, so the array must hold all 23 columns in the order of
        // the CREATE TABLE below; a column added there must be added here and in seedCourseModule
        // too.
        if (!ctx.store.execute("INSERT INTO tavPackages VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?)",
                               row, error))
            return false;
    }
    return true;
}

bool seedCourseModule(SandboxContext& ctx, std::string* error) {
    // The order matters: the trigger needs tavLessons to exist, and the sample parent needs
    // tavParents. In the trigger the count is raised before it is compared, so a package at 11 of
    // 12 becomes 12 and is finished by the same update.
    const char* tables[] = {
        "CREATE TABLE tavPackages(sketchId TEXT PRIMARY KEY, sketchType INTEGER, teaId TEXT, teaName TEXT, "
        "teaHeadImg TEXT, stuId TEXT, stuName TEXT, stuHeadImg TEXT, title TEXT, subTitle TEXT, courseCount INTEGER, "
        "pastCourseCount INTEGER, appointmentStatus INTEGER, status INTEGER, assistantId TEXT, assistantName TEXT, "
        "assistantHeadImg TEXT, assistantPhone TEXT, changeStatusText TEXT, gradeId TEXT, gradeName TEXT, "
        "subjectId TEXT, subjectName TEXT)",
        "CREATE TABLE tavLessons(courseId TEXT PRIMARY KEY, sketchId TEXT, title TEXT, subjectName TEXT, teaId TEXT, "
        "teaName TEXT, teaHeadImg TEXT, stuId TEXT, stuName TEXT, stuHeadImg TEXT, assistantId TEXT, "
        "startTime INTEGER, endTime INTEGER, coursewareStatus INTEGER, classroomStatus INTEGER, status INTEGER, "
        "evaluateStatus INTEGER, playbackStatus INTEGER, classroomId TEXT)",
        // A lesson that ends is one more lesson taken of its package, once; a package whose
        // lessons are all taken is finished.
        "CREATE TRIGGER tavLessonFinished AFTER UPDATE OF status ON tavLessons "
        "WHEN NEW.status = 4 AND OLD.status <> 4 BEGIN "
        "UPDATE tavPackages SET pastCourseCount = MIN(courseCount, pastCourseCount + 1) WHERE sketchId = NEW.sketchId; "
        "UPDATE tavPackages SET status = 4 WHERE sketchId = NEW.sketchId AND pastCourseCount >= courseCount; "
        "END",
        "CREATE TABLE tavPlayFiles(courseId TEXT, type INTEGER, url TEXT, pageId INTEGER, size INTEGER)",
        "CREATE TABLE tavReminders(sketchId TEXT, uid TEXT, createTime INTEGER)",
        "CREATE TABLE tavParents(parentId TEXT, stuId TEXT)",
        // The sample parent is the sample student's.
        "INSERT INTO tavParents VALUES('20001', '40001')",
        "CREATE TABLE tavAppointments(uid TEXT, studentName TEXT, phone TEXT, gradeId TEXT, subjectId TEXT, "
        "createTime INTEGER)",
        "CREATE TABLE tavEvaluations(courseId TEXT, fromUid TEXT, targetUid TEXT, evaluate TEXT, exp INTEGER, "
        "expItems TEXT, ts INTEGER, PRIMARY KEY(courseId, fromUid))",
        "CREATE TABLE tavExpItems(expId TEXT PRIMARY KEY, title TEXT, detail TEXT)",
        // Read by the signalling relay; `channel` is the lesson a key was asked for, or null.
        "CREATE TABLE signalKeys(signalKey TEXT PRIMARY KEY, account TEXT, channel TEXT, expiresAt REAL)",
        // Read by the media relay.
        "CREATE TABLE mediaKeys(channelKey TEXT PRIMARY KEY, channel TEXT, mediaUid INTEGER, expiresAt REAL)",
        "CREATE TABLE recordingKeys(recordingKey TEXT PRIMARY KEY, channel TEXT, mediaUid INTEGER, expiresAt REAL)",
    };
    // The statements do not allow for existing tables, so the seed needs a database without them;
    // the first failure ends it with the store's error.
    for (const char* sql : tables)
        if (!ctx.store.execute(sql, nullptr, error)) return false;

    const std::string base = ctx.baseUrl ? ctx.baseUrl() : std::string();
    // Read once, so the sample lessons keep their distances from each other.
    const std::int64_t now = nowMillis();
    return ctx.store.transaction([&] {
        for (const auto& p : kSamplePackages) {
            const bool math = std::string(p.subjectName) == "数学";
            // A package that starts with all its lessons taken gets status 4, the state the
            // trigger would give it. Subject ids agree with seedStaffPackages, where mathematics
            // is "2" and English "3", so one search filter finds both kinds.
            json row = json::array({p.sketchId, p.type, p.teaId, p.teaName, base + "/static/avatar/" + p.teaId + ".png",
                                    p.stuId, kStudentName, base + "/static/avatar/" + p.stuId + ".png", p.title,
                                    std::string(p.subjectName) + " · " + p.teaName, p.totalCount, p.finishedCount,
                                    p.type == 1 ? 1 : 0, p.finishedCount >= p.totalCount ? 4 : 2, kAssistantId,
                                    kAssistantName, base + "/static/avatar/30001.png", "13800000003",
                                    p.type == 1 ? "体验课结束后可转为正式课" : "本课程包暂无变更",
                                    "G7", "七年级", math ? "2" : "3", p.subjectName});
            if (!ctx.store.execute("INSERT INTO tavPackages VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?)",
                                   row, error))
                return false;
        }
        if (!seedStaffPackages(ctx, base, error)) return false;
        for (const auto& l : kSampleLessons) {
            const SamplePackage* package = nullptr;
            for (const auto& p : kSamplePackages)
                if (std::string(p.sketchId) == l.sketchId) package = &p;
            // A lesson takes its people and subject from its package, so one without a package is
            // not seeded.
            if (!package) continue;
            // Offsets are minutes from now, and negative ones lie in the past: -1440 gives a start
            // 86,400,000 ms ago.
            std::int64_t start = now + std::int64_t(l.startOffsetMinutes) * kMinuteMillis;
            json row = json::array({l.courseId, l.sketchId, l.title, package->subjectName, package->teaId,
                                    package->teaName, base + "/static/avatar/" + package->teaId + ".png",
                                    package->stuId, kStudentName, base + "/static/avatar/" + package->stuId + ".png",
                                    kAssistantId, start, start + std::int64_t(l.durationMinutes) * kMinuteMillis,
                                    l.coursewareStatus, l.classroomStatus, l.status, l.evaluateStatus,
                                    l.playbackStatus, std::string("room_") + l.courseId});
            // The trigger acts on updates alone, so inserting a lesson that has already ended does
            // not raise its package's count; the sample packages bring their own finished counts.
            if (!ctx.store.execute("INSERT INTO tavLessons VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   row, error))
                return false;
            if (l.playbackStatus == 1) {
                // The sample replay, recorded as a teacher's tablet stores it.
                const std::string folder = base + "/static/playback/" + l.courseId + "/";
                // These rows have the form syncPlaybackUrl writes, so getPlayInfo treats sample
                // and uploaded files alike.
                for (const auto& f : sampleReplayFiles())
                    if (!ctx.store.execute("INSERT INTO tavPlayFiles(courseId, type, url, pageId, size) VALUES(?, ?, ?, ?, ?)",
                                           json::array({l.courseId, f.type, folder + f.name, f.pageId,
                                                        sampleReplayFileSize(f.name)}),
                                           error))
                        return false;
            }
            // A lesson seeded as rated also gets the rating row. Otherwise its status would claim
            // a rating that getEvaluateByStudent could not show and postEvaluate would still
            // accept.
            if (l.evaluateStatus > 0 &&
                !ctx.store.execute("INSERT INTO tavEvaluations VALUES(?, ?, ?, ?, ?, ?, ?)",
                                   json::array({l.courseId, package->stuId, package->teaId, "老师讲得很清楚，例题很有帮助",
                                                l.evaluateStatus, "[]", start + 2 * 60 * kMinuteMillis}),
                                   error))
                return false;
        }
        // Each entry becomes an array of three: id, title and sub-items. The inner braces become
        // objects because each of their members is a pair that begins with a string.
        const json expItems[] = {
            {"E1", "课堂表现",
             json::array({{{"detailId", "D11"}, {"title", "专注度"}, {"isMulti", false},
                           {"detailItems", json::array({{{"labelId", "L111"}, {"title", "非常专注"}},
                                                        {{"labelId", "L112"}, {"title", "偶尔走神"}}})}},
                          {{"detailId", "D12"}, {"title", "互动"}, {"isMulti", true},
                           {"detailItems", json::array({{{"labelId", "L121"}, {"title", "积极提问"}},
                                                        {{"labelId", "L122"}, {"title", "回答准确"}},
                                                        {{"labelId", "L123"}, {"title", "需要引导"}}})}}})},
            {"E2", "知识掌握",
             json::array({{{"detailId", "D21"}, {"title", "本节重点"}, {"isMulti", false},
                           {"detailItems", json::array({{{"labelId", "L211"}, {"title", "完全掌握"}},
                                                        {{"labelId", "L212"}, {"title", "基本掌握"}},
                                                        {{"labelId", "L213"}, {"title", "需要巩固"}}})}}})},
            // Answered with one option, its sub-items without labels.
            {"E3", "课后建议",
             json::array({{{"detailId", "D31"}, {"title", "多做练习"}, {"isMulti", false}, {"detailItems", json::array()}},
                          {{"detailId", "D32"}, {"title", "复习错题"}, {"isMulti", false}, {"detailItems", json::array()}},
                          {{"detailId", "D33"}, {"title", "预习新课"}, {"isMulti", false}, {"detailItems", json::array()}}})},
        };
        // Insertion order sets the rowid and with it the order in which the form is shown. The
        // sub-items are stored as text and parsed again at each reading.
        for (auto& item : expItems)
            if (!ctx.store.execute("INSERT INTO tavExpItems VALUES(?, ?, ?)",
                                   json::array({item[0], item[1], item[2].dump()}), error))
                return false;
        return true;
    });
}

}  // namespace kvr::sandbox
