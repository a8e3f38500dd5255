// The app server's "course/" calls that both editions share: class state, courseware
// pages, class times, the lesson announcement, mute reports, quizzes, the lesson video
// record, attendance and replay statistics, and the one-to-many catalogue listings.
// Lesson rows belong to CourseModule.cpp; this module keys its own rows by their ids.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "SandboxEndpoints.h"
#include "SandboxSampleLessons.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// The 64-bit type matters: minutes multiplied by this constant are computed in 64 bits, so an
// offset of many days does not overflow an int.
constexpr std::int64_t kSharedCourseMinuteMillis = 60 * 1000;

// The clock gives seconds as a double. Rounding instead of truncating keeps the nearest
// millisecond: 12.3456 s becomes 12346, not 12345.
std::int64_t sharedCourseNowMillis() { return static_cast<std::int64_t>(std::llround(pf::Clock::now() * 1000.0)); }

// Looks the package up by a linear scan that compares text. The pointer leads into kSamplePackages
// itself, so the caller does not free it, and an unknown id gives nullptr, which callers test
// before they use it.
const SamplePackage* samplePackage(const std::string& sketchId) {
    for (const auto& p : kSamplePackages)
        if (sketchId == p.sketchId) return &p;
    return nullptr;
}

// Takes a lesson that has already passed the null check. On a const json, operator[] needs the key
// to be there, and get throws when the value is not a string.
std::string courseIdOf(const json& lesson) { return lesson["courseId"].get<std::string>(); }

// The teacher starts and ends the class.
void classStatus(EndpointCall& call) {
    // A null lesson ends the handler with no answer of its own. The handlers below that ask for a
    // lesson follow the same pattern and leave the refusal to requireLesson.
    const json lesson = requireLesson(call, LessonRole::Teacher);
    if (lesson.is_null()) return;
    const std::int64_t status = intField(call.fields, "status");
    if (status != 1 && status != 2) return call.fail(kCodeBadRequest, "课堂状态无效");
    const std::int64_t now = sharedCourseNowMillis();
    const std::string courseId = courseIdOf(lesson);
    auto& store = call.ctx.store;
    // REPLACE deletes the old row before it inserts the new one, so the subquery reads the stored
    // endTime first and carries it over. On a first start there is no row and COALESCE supplies 0,
    // which stands for "no end" in this table.
    if (status == 1)
        store.execute("INSERT OR REPLACE INTO sharedClassTimes(courseId, startTime, endTime) VALUES(?, ?, "
                      "COALESCE((SELECT endTime FROM sharedClassTimes WHERE courseId = ?), 0))",
                      json::array({courseId, now, courseId}));
    else {
        // An UPDATE touches an existing row and creates none, so ending a class that has no start
        // on record adds no class times. The start time of a started class stays as it was.
        store.execute("UPDATE sharedClassTimes SET endTime = ? WHERE courseId = ?", json::array({now, courseId}));
        // An ended class is a finished lesson: its classroom closes, so the lesson's button
        // opens its replay rather than the room, and it leaves the lists of lessons to come.
        store.execute("UPDATE tavLessons SET status = 4, classroomStatus = 0 WHERE courseId = ?",
                      json::array({courseId}));
    }
    call.succeed({{"result", true}});
}

void coursewares(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    // Classrooms load the whole set on one page of up to 10000 pictures.
    auto page = requirePage(call, {1000, 10000, true});
    if (!page) return;
    json out = json::object();
    // The same limit and offset are applied to the three owners separately, so one reply can carry
    // up to three times the limit. An owner without pictures still gets its entry, with an empty
    // list.
    for (const char* owner : {"teacher", "assistant", "pictures"}) {
        // imgOrder is a TEXT column, and without the CAST page "10" would sort before page "2".
        // The rowid settles equal numbers by insertion order, which keeps paging stable.
        json pages = call.ctx.store.query(
            "SELECT original, thumbnail, imgOrder FROM sharedCoursewares WHERE courseId = ? AND owner = ? "
            "ORDER BY CAST(imgOrder AS INTEGER), rowid LIMIT ? OFFSET ?",
            json::array({lesson["courseId"], owner, page->limit, page->offset}));
        // Class photos have no page number of the server's.
        if (std::string(owner) == "pictures")
            for (auto& item : pages) call.shape.leaveOut(item, "imgOrder");
        // imageCount is the number of rows in this reply, not in the whole table: with 4 stored
        // pages and an offset of 3 it is 1.
        out[owner] = {{"imageCount", call.shape.number(std::int64_t(pages.size()))}, {"coursewares", pages}};
    }
    call.succeed(out);
}

void classtime(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    json row = call.ctx.store.queryOne("SELECT startTime, endTime FROM sharedClassTimes WHERE courseId = ?",
                                       json::array({lesson["courseId"]}));
    // A lesson without a row is given zeros, the same form a stored but unset time has, so putTime
    // handles both cases alike.
    if (row.is_null()) row = {{"startTime", 0}, {"endTime", 0}};
    // A class not started has no start, a running one no end.
    json times = json::object();
    call.shape.putTime(times, "startTime", intField(row, "startTime"));
    call.shape.putTime(times, "endTime", intField(row, "endTime"));
    call.shape.putTime(times, "sysTime", sharedCourseNowMillis());
    if (!call.shape.serverClock()) call.shape.leaveOut(times, "sysTime");
    call.succeed(times);
}

void meetingNotice(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    json row = call.ctx.store.queryOne("SELECT content, updateTime FROM sharedNotices WHERE courseId = ?",
                                       json::array({lesson["courseId"]}));
    // With no announcement stored the reply has an empty content and no updateTime.
    call.succeed(row.is_null() ? json{{"content", ""}} : row);
}

// courseId is the table's primary key, so a lesson has one announcement and a new one overwrites
// the text and time that meetingNotice returns.
void sendMeetingNotice(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Teacher);
    if (lesson.is_null()) return;
    call.ctx.store.execute("INSERT OR REPLACE INTO sharedNotices(courseId, content, updateTime) VALUES(?, ?, ?)",
                           json::array({lesson["courseId"], textField(call.fields, "content"), sharedCourseNowMillis()}));
    call.succeed({{"status", 1}, {"result", "发布成功"}});
}

void disableSendMsg(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Staff);
    if (lesson.is_null()) return;
    const std::int64_t type = intField(call.fields, "type");
    const std::string users = textField(call.fields, "disableUsers");
    // Type 1 is accepted with or without a list, while type 2 needs one: type 2 with an empty
    // disableUsers is refused, as is any other type.
    if (type != 1 && !(type == 2 && !users.empty())) return call.fail(kCodeBadRequest, "禁言参数无效");
    // The row is replaced at each report, so the table holds a lesson's latest mute state and not
    // a history.
    call.ctx.store.execute("INSERT OR REPLACE INTO sharedMutes(courseId, type, disableUsers, ts) VALUES(?, ?, ?, ?)",
                           json::array({lesson["courseId"], type, users, sharedCourseNowMillis()}));
    call.succeed({{"status", 1}, {"result", true}});
}

// Quizzes are published and closed by the lesson's teacher.
void quiz(EndpointCall& call, const char* kind, const char* result) {
    // The lesson itself is not needed here. The call is made for its check that the caller is the
    // lesson's teacher.
    if (requireLesson(call, LessonRole::Teacher).is_null()) return;
    // The request's fields are stored whole as JSON text. The table has no lesson column, so the
    // body is the place to look for what the quiz belonged to. Rows are added, not replaced, and
    // kind tells a published quiz from its results.
    call.ctx.store.execute("INSERT INTO sharedQuizzes(kind, uid, body, ts) VALUES(?, ?, ?, ?)",
                           json::array({kind, call.user->uid, call.fields.dump(), sharedCourseNowMillis()}));
    call.succeed({{"status", 1}, {"result", result}});
}

void postTest(EndpointCall& call) { quiz(call, "post", "发起测验成功"); }
void reportTest(EndpointCall& call) { quiz(call, "report", "发布测验结果成功"); }

void downloadVideo(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    // The seeded recordings come first. They carry a subject id and a size of their own, which the
    // fallback below has to fill with an empty text and the sum of the file sizes.
    json row = call.ctx.store.queryOne("SELECT title, subjectId, subjectName, coverUrl, size FROM sharedVideos "
                                       "WHERE courseId = ?",
                                       json::array({lesson["courseId"]}));
    // A lesson held through the sandbox has a replay once its teacher reported the files.
    if (row.is_null())
        row = call.ctx.store.queryOne("SELECT l.title, '' AS subjectId, l.subjectName, l.teaHeadImg AS coverUrl, "
                                      "SUM(f.size) AS size FROM tavLessons l JOIN tavPlayFiles f ON f.courseId = "
                                      "l.courseId WHERE l.courseId = ? GROUP BY l.courseId",
                                      json::array({lesson["courseId"]}));
    // Reached with null when both lookups found nothing. The GROUP BY in the second query is
    // needed for that: a bare SUM over no files would still yield one row of nulls, while a
    // grouped one yields no row.
    if (row.is_null()) return call.fail(kCodeRefused, "该课程暂无回放");
    call.succeed(row);
}

// Each member records their own time in the classroom.
void classStatistics(EndpointCall& call) {
    const json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    // The uid is taken from the signed-in user, not from the request. The two times are kept as
    // the text the client sent, and repeated visits add further rows.
    call.ctx.store.execute(
        "INSERT INTO sharedAttendance(courseId, uid, startTime, endTime, classTime) VALUES(?, ?, ?, ?, ?)",
        json::array({lesson["courseId"], call.user->uid, textField(call.fields, "startTime"),
                     textField(call.fields, "endTime"), intField(call.fields, "classTime")}));
    call.succeed({{"result", true}});
}

// Adds one row per call, and videoReplay counts those rows for its playCount. The videoId is
// matched there against a lesson's courseId, so the two must stay the same kind of id.
void videoReplayCount(EndpointCall& call) {
    const std::string videoId = textField(call.fields, "videoId");
    if (videoId.empty()) return call.fail(kCodeBadRequest, "缺少视频编号");
    call.ctx.store.execute("INSERT INTO sharedReplayCounts(videoId, uid, playTime, ts) VALUES(?, ?, ?, ?)",
                           json::array({videoId, call.user->uid, intField(call.fields, "playTime"), sharedCourseNowMillis()}));
    call.succeed({{"result", true}});
}

// ---- Catalogue listings -------------------------------------------------------------

json teacherOf(const SamplePackage& p, const std::string& base) {
    // With an empty base the picture's address starts at "/static/avatar/", a path relative to the
    // host.
    return {{"teaId", p.teaId}, {"teaName", p.teaName}, {"teaHeadImg", base + "/static/avatar/" + p.teaId + ".png"}};
}

// Builds a full catalogue entry. The total goes out twice in different types, as the number
// applyCount and as the text courseCount, and the price is also a text.
json courseOf(const SamplePackage& p, const std::string& base) {
    char price[32];
    // Two decimals are written whatever the value has: 99.5 becomes "99.50". snprintf cuts the
    // text at the buffer's size, so it cannot write past it.
    std::snprintf(price, sizeof price, "%.2f", p.price);
    return {{"sketchId", p.sketchId},
            {"title", p.title},
            {"subjectName", p.subjectName},
            {"teachers", json::array({teacherOf(p, base)})},
            {"price", price},
            {"payCount", p.type == 2 ? 1 : 0},
            {"applyCount", p.totalCount},
            {"type", p.type},
            {"status", 2},
            {"saleStatus", 0},
            {"orderStatus", 0},
            {"coverUrl", base + "/static/cover/" + p.sketchId + ".png"},
            {"courseCount", std::to_string(p.totalCount)}};
}

// baseUrl may be unset, and calling an empty function object would throw. The empty text makes the
// addresses relative to the host.
std::string baseOf(const EndpointCall& call) { return call.ctx.baseUrl ? call.ctx.baseUrl() : std::string(); }

// Serves both "stuList" and "hot". The whole catalogue is on page 1 and later pages are empty, so
// a client that asks until a page is empty comes to an end. A pageNo of 0 or -3 is raised to 1.
void courseList(EndpointCall& call) {
    const std::int64_t pageNo = std::max<std::int64_t>(1, intField(call.fields, "pageNo", 1));
    json items = json::array();
    if (pageNo == 1)
        for (const auto& p : kSamplePackages) items.push_back(courseOf(p, baseOf(call)));
    call.succeed({{"items", items}});
}

// Answers in the order of the request, with one entry per known id. Unknown ids are skipped, so
// the reply can be shorter than the request and has to be matched by sketchId, not by position. A
// missing or malformed list gives an empty reply.
void stuListDync(EndpointCall& call) {
    json items = json::array();
    if (call.fields.contains("items") && call.fields["items"].is_array())
        for (const auto& item : call.fields["items"]) {
            const SamplePackage* p = samplePackage(textField(item, "sketchId"));
            if (!p) continue;
            // These values repeat what courseOf gives for the same package. A change to one needs
            // the same change in the other, or a refreshed entry will disagree with the listing.
            items.push_back({{"sketchId", p->sketchId},
                             {"teachers", json::array({teacherOf(*p, baseOf(call))})},
                             {"orderStatus", 0},
                             {"status", 2},
                             {"saleStatus", 0},
                             {"payCount", p->type == 2 ? 1 : 0},
                             {"applyCount", p->totalCount}});
        }
    call.succeed({{"items", items}});
}

void directory(EndpointCall& call) {
    const std::string sketchId = textField(call.fields, "sketchId");
    const SamplePackage* p = samplePackage(sketchId);
    if (!p) return call.fail(kCodeRefused, "课程包不存在");
    json items = json::array();
    // The times are counted from the moment of seeding, not from now, so a lesson keeps its start
    // between calls and agrees with the class times that were stored at seeding.
    const std::int64_t seeded = intField(
        call.ctx.store.queryOne("SELECT value FROM sharedSeed WHERE name = 'moment'", json::array()), "value");
    for (const auto& l : kSampleLessons) {
        if (sketchId != l.sketchId) continue;
        // An offset of -120 minutes puts the start 7,200,000 ms before the seeding moment, and a
        // duration of 45 minutes puts the end 2,700,000 ms after the start.
        const std::int64_t start = seeded + std::int64_t(l.startOffsetMinutes) * kSharedCourseMinuteMillis;
        items.push_back({{"sketchId", l.sketchId},
                         {"courseId", l.courseId},
                         {"title", l.title},
                         {"startTime", start},
                         {"endTime", start + std::int64_t(l.durationMinutes) * kSharedCourseMinuteMillis},
                         {"teaName", p->teaName},
                         {"status", l.status},
                         {"saleStatus", 0}});
    }
    call.succeed({{"items", items}});
}

void videoReplay(EndpointCall& call) {
    json items = json::array();
    for (auto& row : call.ctx.store.query("SELECT courseId, title, coverUrl FROM sharedVideos ORDER BY courseId",
                                          json::array())) {
        // COUNT(*) yields a row even when nothing matches, so a video nobody has replayed shows 0.
        json count = call.ctx.store.queryOne("SELECT COUNT(*) AS n FROM sharedReplayCounts WHERE videoId = ?",
                                             json::array({row["courseId"]}));
        items.push_back({{"videoId", row["courseId"]},
                         {"title", row["title"]},
                         {"videoUrl", baseOf(call) + "/static/playback/" + row["courseId"].get<std::string>() +
                                          "/voice.aac"},
                         {"coverUrl", row["coverUrl"]},
                         {"playCount", count.is_null() ? 0 : count["n"].get<std::int64_t>()}});
    }
    call.succeed({{"items", items}});
}

// The ids 2 and 3 correspond to the texts "2" and "3" that the seeding stores as subjectId in
// sharedVideos, so the two places must change together.
void subjects(EndpointCall& call) {
    call.succeed({{"items", json::array({{{"subjectId", 2}, {"subject", "数学"}, {"tinyName", "数"}},
                                         {{"subjectId", 3}, {"subject", "英语"}, {"tinyName", "英"}}})}});
}

void notice(EndpointCall& call) {
    // noticeId is text and sorts as text: "N10" would come before "N2".
    call.succeed({{"items", call.ctx.store.query("SELECT noticeId, content, type, htmlUrl FROM sharedSystemNotices "
                                                 "ORDER BY noticeId",
                                                 json::array())}});
}

}  // namespace

void registerSharedCourseModule(EndpointTable& table) {
    // Adds the "course/" prefix and the settings shared by the whole module. Handlers such as quiz
    // and classStatistics read call.user without a null check, so they depend on Access::SignedIn
    // here.
    auto add = [&](const char* name, Sign sign, EndpointHandler handler) {
        table.push_back({std::string("course/") + name, Access::SignedIn, Style::Any, sign, std::move(handler)});
    };
    add("classStatus", Sign::None, classStatus);
    add("coursewares", Sign::Fixed, coursewares);
    add("classtime", Sign::Fixed, classtime);
    add("meetingNotice", Sign::Fixed, meetingNotice);
    add("sendMeetingNotice", Sign::None, sendMeetingNotice);
    add("disableSendMsg", Sign::None, disableSendMsg);
    add("postTest", Sign::None, postTest);
    add("reportTest", Sign::None, reportTest);
    add("downloadVideo", Sign::None, downloadVideo);
    add("classStatistics", Sign::Fixed, classStatistics);
    add("videoReplayCount", Sign::None, videoReplayCount);
    add("stuList", Sign::None, courseList);
    add("hot", Sign::None, courseList);
    add("stuListDync", Sign::None, stuListDync);
    add("directory", Sign::None, directory);
    add("videoReplay", Sign::None, videoReplay);
    add("subjects", Sign::None, subjects);
    add("notice", Sign::None, notice);
}

// Expects a store without these tables, because a plain CREATE TABLE fails on one that exists. The
// tables are made first, then the sample rows go in under one transaction. The first failure ends
// the seeding with false.
bool seedSharedCourseModule(SandboxContext& ctx, std::string* error) {
    const char* tables[] = {
        "CREATE TABLE sharedSeed(name TEXT PRIMARY KEY, value INTEGER)",
        "CREATE TABLE sharedCoursewares(courseId TEXT, owner TEXT, original TEXT, thumbnail TEXT, imgOrder TEXT)",
        "CREATE TABLE sharedClassTimes(courseId TEXT PRIMARY KEY, startTime INTEGER, endTime INTEGER)",
        "CREATE TABLE sharedNotices(courseId TEXT PRIMARY KEY, content TEXT, updateTime INTEGER)",
        "CREATE TABLE sharedMutes(courseId TEXT PRIMARY KEY, type INTEGER, disableUsers TEXT, ts INTEGER)",
        "CREATE TABLE sharedQuizzes(kind TEXT, uid TEXT, body TEXT, ts INTEGER)",
        ("CREATE TABLE sharedVideos(courseId TEXT PRIMARY KEY, title TEXT, subjectId TEXT, subjectName TEXT, "
         "coverUrl TEXT, size INTEGER)"),
        "CREATE TABLE sharedAttendance(courseId TEXT, uid TEXT, startTime TEXT, endTime TEXT, classTime INTEGER)",
        "CREATE TABLE sharedReplayCounts(videoId TEXT, uid TEXT, playTime INTEGER, ts INTEGER)",
        "CREATE TABLE sharedSystemNotices(noticeId TEXT PRIMARY KEY, content TEXT, type INTEGER, htmlUrl TEXT)",
    };
    for (const char* sql : tables)
        if (!ctx.store.execute(sql, nullptr, error)) return false;

    // This base is written into the rows, so the stored picture and notice addresses keep the
    // value it had at seeding. The handlers that call baseOf ask for it again at each call.
    const std::string base = ctx.baseUrl ? ctx.baseUrl() : std::string();
    // One reading of the clock serves the whole seeding. The lessons' stored times and the moment
    // that directory reads back would otherwise drift apart.
    const std::int64_t now = sharedCourseNowMillis();
    return ctx.store.transaction([&] {
        if (!ctx.store.execute("INSERT INTO sharedSeed VALUES('moment', ?)", json::array({now}), error)) return false;
        for (const auto& l : kSampleLessons) {
            const SamplePackage* p = samplePackage(l.sketchId);
            // A lesson whose package is not in the table gets no rows. The code below relies on
            // this when it reads p->subjectName.
            if (!p) continue;
            const std::string folder = base + "/static/courseware/" + l.courseId + "/";
            if (l.coursewareStatus != 0) {
                // Four teacher pages, numbered "0" to "3", whose number is also the file name:
                // page 2 is "2.png" with "2_thumb.png".
                for (int page = 0; page < 4; ++page) {
                    const std::string name = std::to_string(page);
                    if (!ctx.store.execute("INSERT INTO sharedCoursewares VALUES(?, 'teacher', ?, ?, ?)",
                                           json::array({l.courseId, folder + name + ".png",
                                                        folder + name + "_thumb.png", name}),
                                           error))
                        return false;
                }
                if (!ctx.store.execute("INSERT INTO sharedCoursewares VALUES(?, 'assistant', ?, ?, '0')",
                                       json::array({l.courseId, folder + "assistant_0.png",
                                                    folder + "assistant_0_thumb.png"}),
                                       error))
                    return false;
            }
            const std::int64_t start = now + std::int64_t(l.startOffsetMinutes) * kSharedCourseMinuteMillis;
            // Lessons that were held (finished or running) have their real class times.
            if (l.status == 4 || l.status == 2) {
                // A running class is stored with the end 0, which classtime passes on as a time
                // not yet set.
                const std::int64_t end = l.status == 4 ? start + std::int64_t(l.durationMinutes) * kSharedCourseMinuteMillis : 0;
                // The class starts two minutes after its planned time and ends on plan, so a
                // finished lesson planned for 45 minutes was held for 43.
                if (!ctx.store.execute("INSERT INTO sharedClassTimes VALUES(?, ?, ?)",
                                       json::array({l.courseId, start + 2 * kSharedCourseMinuteMillis, end}), error))
                    return false;
                if (!ctx.store.execute("INSERT INTO sharedCoursewares VALUES(?, 'pictures', ?, ?, '0')",
                                       json::array({l.courseId, folder + "photo_0.png", folder + "photo_0_thumb.png"}),
                                       error))
                    return false;
            }
            // Status 3 lessons go without an announcement, so meetingNotice has its empty case
            // among the samples too. The others are dated one hour before the lesson's start.
            if (l.status != 3 &&
                !ctx.store.execute("INSERT INTO sharedNotices VALUES(?, ?, ?)",
                                   json::array({l.courseId, std::string("请提前准备好《") + l.title + "》的课本和草稿纸",
                                                start - 60 * kSharedCourseMinuteMillis}),
                                   error))
                return false;
            // These rows feed both videoReplay and the first lookup of downloadVideo. The
            // subject's name is wrapped in std::string so that the comparison is of the text and
            // not of two pointers.
            if (l.playbackStatus == 1 &&
                !ctx.store.execute("INSERT INTO sharedVideos VALUES(?, ?, ?, ?, ?, ?)",
                                   json::array({l.courseId, l.title, std::string(p->subjectName) == "数学" ? "2" : "3",
                                                p->subjectName, base + "/static/playback/" + l.courseId + "/0.png",
                                                2870000}),
                                   error))
                return false;
        }
        // The result of the last two inserts is the result of the transaction's body, and the
        // second one is not tried when the first fails.
        return ctx.store.execute("INSERT INTO sharedSystemNotices VALUES('N1', '寒假课表已发布，请及时查看', 1, ?)",
                                 json::array({base + "/static/notice/N1.html"}), error) &&
               ctx.store.execute("INSERT INTO sharedSystemNotices VALUES('N2', '新学期教材更新说明', 1, ?)",
                                 json::array({base + "/static/notice/N2.html"}), error);
    });
}

}  // namespace kvr::sandbox
