// "homework/": the homework a teacher sets after a lesson, the student's answer
// pictures, and the teacher's marks, annotated pictures and closing of the homework.
// States: 1 not submitted, 2 waiting to be checked, 3 checked.

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Text.h"
#include "SandboxEndpoints.h"
#include "SandboxSampleLessons.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

constexpr int kNotSubmitted = 1;
constexpr int kSubmitted = 2;
constexpr int kChecked = 3;

// Stored picture addresses are either absolute (uploaded by the client) or paths of
// the sample pictures, completed with the server's address when answered.
std::string pictureUrl(EndpointCall& call, const json& stored) {
    if (!stored.is_string()) return "";
    std::string path = stored.get<std::string>();
    if (path.empty() || path.rfind("http", 0) == 0) return path;
    return call.ctx.baseUrl() + "/" + path;
}

// Who may read a homework: its student and teacher, the student's parents, as they
// follow their children's lessons, and the counsellor of the lesson it was set after.
// Writing asks for the student or the teacher besides.
constexpr const char* kHomeworkReaders =
    "(stuId = ? OR teaId = ? OR (? = 2 AND stuId IN (SELECT stuId FROM tavParents WHERE parentId = ?)) OR "
    "(? = 3 AND courseId IN (SELECT courseId FROM tavLessons WHERE assistantId = ?)))";

json homeworkReaderParams(const EndpointCall& call) {
    const std::string& uid = call.user->uid;
    return json::array({uid, uid, call.user->role, uid, call.user->role, uid});
}

// The homework row when the signed-in user may read it.
json visibleHomework(EndpointCall& call, const std::string& homeworkId) {
    json params = json::array({homeworkId});
    for (const auto& p : homeworkReaderParams(call)) params.push_back(p);
    return call.ctx.store.queryOne(std::string("SELECT * FROM hwHomeworks WHERE homeworkId = ? AND ") + kHomeworkReaders,
                                   params);
}

// A file the signed-in user stored on the file server, by its served address.
bool ownStoredFile(EndpointCall& call, const std::string& url) {
    const std::string base = call.ctx.filesPublicBase && !call.ctx.filesPublicBase().empty()
                                 ? call.ctx.filesPublicBase()
                                 : call.ctx.baseUrl();
    const std::string prefix = base + "/files/";
    if (url.size() <= prefix.size() || url.compare(0, prefix.size(), prefix) != 0) return false;
    return !call.ctx.store
                .queryOne("SELECT 1 AS ok FROM files WHERE storedName = ? AND userId = ?",
                          json::array({url.substr(prefix.size()), call.user->uid}))
                .is_null();
}

constexpr std::size_t kMaxAnswerItems = 50;
constexpr std::size_t kMaxAnswerText = 70;

json listItem(const json& row) {
    return {{"homeworkId", row["homeworkId"]}, {"teaName", row["teaName"]},       {"stuName", row["stuName"]},
            {"gradeName", row["gradeName"]},   {"subjectName", row["subjectName"]}, {"title", row["title"]},
            {"subTitle", row["subTitle"]},     {"homeworkType", row["homeworkType"]}, {"dt", row["dt"]}};
}

void homeworkList(EndpointCall& call) {
    std::string sql = std::string("SELECT * FROM hwHomeworks WHERE ") + kHomeworkReaders;
    json params = homeworkReaderParams(call);
    const std::string subjectId = textField(call.fields, "subjectId");
    if (!subjectId.empty() && subjectId != "0") {
        sql += " AND subjectId = ?";
        params.push_back(subjectId);
    }
    const std::string gradeId = textField(call.fields, "gradeId");
    if (!gradeId.empty() && gradeId != "0") {
        sql += " AND gradeId = ?";
        params.push_back(gradeId);
    }
    const std::int64_t state = intField(call.fields, "homeworkType", 0);
    if (state < 0 || state > kChecked) {
        call.fail(kCodeBadRequest, "作业状态无效");
        return;
    }
    if (state != 0) {
        sql += " AND homeworkType = ?";
        params.push_back(state);
    }
    auto page = requirePage(call, {10, 50, false});
    if (!page) return;
    sql += " ORDER BY dt DESC, homeworkId LIMIT ? OFFSET ?";
    params.push_back(page->limit);
    params.push_back(page->offset);
    json items = json::array();
    for (const auto& row : call.ctx.store.query(sql, params)) items.push_back(listItem(row));
    call.succeed({{"items", items}});
}

void homeworkDetail(EndpointCall& call) {
    json row = visibleHomework(call, textField(call.fields, "homeworkId"));
    if (row.is_null()) {
        call.fail(kCodeRefused, "作业不存在");
        return;
    }
    json out = listItem(row);
    json pictures = json::array();
    for (const auto& p : call.ctx.store.query(
             "SELECT picId, picUrl, picDesc FROM hwPictures WHERE homeworkId = ? ORDER BY ord", json::array({row["homeworkId"]})))
        pictures.push_back({{"picId", p["picId"]}, {"picUrl", pictureUrl(call, p["picUrl"])}, {"picDesc", p["picDesc"]}});
    json answers = json::array();
    for (const auto& a : call.ctx.store.query("SELECT answerId, picUrl, picDesc, remarkPicUrl, checked FROM hwAnswers "
                                              "WHERE homeworkId = ? ORDER BY ord",
                                              json::array({row["homeworkId"]}))) {
        json answer = {{"id", a["answerId"]},
                       {"picUrl", pictureUrl(call, a["picUrl"])},
                       {"picDesc", a["picDesc"]},
                       {"checked", a["checked"]}};
        if (a["remarkPicUrl"].is_string()) answer["remarkPicUrl"] = pictureUrl(call, a["remarkPicUrl"]);
        answers.push_back(answer);
    }
    out["homeworks"] = pictures;
    out["answers"] = answers;
    call.succeed(out);
}

void uploadAnswer(EndpointCall& call) {
    json row = visibleHomework(call, textField(call.fields, "homeworkId"));
    if (row.is_null() || row["stuId"] != call.user->uid) {
        call.fail(kCodeRefused, "作业不存在");
        return;
    }
    // An answer is final once handed in.
    if (row["homeworkType"] != kNotSubmitted) {
        call.fail(kCodeRefused, row["homeworkType"] == kChecked ? "作业已批改，不能再提交" : "作业已提交，不能重复提交");
        return;
    }
    const json items = call.fields.contains("items") ? call.fields["items"] : json::array();
    if (!items.is_array() || items.empty()) {
        call.fail(kCodeBadRequest, "答案不能为空");
        return;
    }
    if (items.size() > kMaxAnswerItems) {
        call.fail(kCodeBadRequest, "答案数量过多");
        return;
    }
    // Each item: a picture this student stored on the file server, a text, or both.
    for (const auto& item : items) {
        if (!item.is_object()) {
            call.fail(kCodeBadRequest, "答案格式无效");
            return;
        }
        const std::string url = textField(item, "picUrl");
        const std::string text = textField(item, "picDesc");
        if (!url.empty() && !ownStoredFile(call, url)) {
            call.fail(kCodeBadRequest, "答题图片地址无效");
            return;
        }
        if (!pf::Text::isValidUTF8(text) || pf::Text::length(text) > kMaxAnswerText) {
            call.fail(kCodeBadRequest, "答案文字过长");
            return;
        }
        if (url.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos) {
            call.fail(kCodeBadRequest, "答案不能为空");
            return;
        }
    }
    auto& store = call.ctx.store;
    const std::string homeworkId = row["homeworkId"].get<std::string>();
    bool ok = store.transaction([&] {
        if (!store.execute("DELETE FROM hwAnswers WHERE homeworkId = ?", json::array({homeworkId}))) return false;
        int ord = 0;
        for (const auto& item : items) {
            ++ord;
            if (!store.execute("INSERT INTO hwAnswers(answerId, homeworkId, picUrl, picDesc, checked, ord) "
                               "VALUES(?, ?, ?, ?, 0, ?)",
                               json::array({homeworkId + "-A" + std::to_string(ord) + "-" + SandboxContext::newToken().substr(0, 6),
                                            homeworkId, textField(item, "picUrl"), textField(item, "picDesc"), ord})))
                return false;
        }
        return store.execute("UPDATE hwHomeworks SET homeworkType = ? WHERE homeworkId = ?",
                             json::array({kSubmitted, homeworkId}));
    });
    if (!ok) {
        call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
        return;
    }
    call.succeed({{"alert", "作业提交成功"}});
}

// The teacher's own homework that waits to be checked, and one of its answers.
bool checkableAnswer(EndpointCall& call, json* homework) {
    json row = visibleHomework(call, textField(call.fields, "homeworkId"));
    if (row.is_null() || row["teaId"] != call.user->uid) {
        call.fail(kCodeRefused, "作业不存在");
        return false;
    }
    if (row["homeworkType"] != kSubmitted) {
        call.fail(kCodeRefused, row["homeworkType"] == kChecked ? "作业已批改完成" : "学生尚未提交作业");
        return false;
    }
    if (call.ctx.store
            .queryOne("SELECT 1 AS ok FROM hwAnswers WHERE homeworkId = ? AND answerId = ?",
                      json::array({row["homeworkId"], textField(call.fields, "answerId")}))
            .is_null()) {
        call.fail(kCodeRefused, "答题记录不存在");
        return false;
    }
    *homework = row;
    return true;
}

void check(EndpointCall& call) {
    json row;
    if (!checkableAnswer(call, &row)) return;
    const std::int64_t mark = intField(call.fields, "check", 0);
    if (mark < 1 || mark > 3) {
        call.fail(kCodeBadRequest, "批改结果无效");
        return;
    }
    call.ctx.store.execute("UPDATE hwAnswers SET checked = ? WHERE homeworkId = ? AND answerId = ?",
                           json::array({mark, row["homeworkId"], textField(call.fields, "answerId")}));
    call.succeed({{"alert", "批改成功"}});
}

void remark(EndpointCall& call) {
    json row;
    if (!checkableAnswer(call, &row)) return;
    // The annotated picture is one the teacher stored on the file server.
    const std::string url = textField(call.fields, "remarkUrl");
    if (!ownStoredFile(call, url)) {
        call.fail(kCodeBadRequest, "批注图片地址无效");
        return;
    }
    call.ctx.store.execute("UPDATE hwAnswers SET remarkPicUrl = ? WHERE homeworkId = ? AND answerId = ?",
                           json::array({url, row["homeworkId"], textField(call.fields, "answerId")}));
    call.succeed({{"alert", "批注已保存"}});
}

void done(EndpointCall& call) {
    json row = visibleHomework(call, textField(call.fields, "homeworkId"));
    if (row.is_null() || row["teaId"] != call.user->uid) {
        call.fail(kCodeRefused, "作业不存在");
        return;
    }
    if (row["homeworkType"] != kSubmitted) {
        call.fail(kCodeRefused, row["homeworkType"] == kChecked ? "作业已批改完成" : "学生尚未提交作业");
        return;
    }
    call.ctx.store.execute("UPDATE hwHomeworks SET homeworkType = ? WHERE homeworkId = ?",
                           json::array({kChecked, row["homeworkId"]}));
    call.succeed({{"alert", "作业已批改完成"}});
}

const SampleLesson* sampleLesson(const char* courseId) {
    for (const auto& lesson : kSampleLessons)
        if (std::string(lesson.courseId) == courseId) return &lesson;
    return nullptr;
}

}  // namespace

void registerHomeworkModule(EndpointTable& table) {
    for (auto [name, handler] : std::initializer_list<std::pair<const char*, EndpointHandler>>{
             {"list", homeworkList},
             {"detail", homeworkDetail},
             {"uploadAnswer", uploadAnswer},
             {"check", check},
             {"remark", remark},
             {"done", done}})
        table.push_back({std::string("homework/") + name, Access::SignedIn, Style::Any, Sign::None, handler});
}

bool seedHomeworkModule(SandboxContext& ctx, std::string* error) {
    auto& store = ctx.store;
    for (const char* sql : {
             "CREATE TABLE hwHomeworks (homeworkId TEXT PRIMARY KEY, courseId TEXT, teaId TEXT, stuId TEXT, "
             "teaName TEXT, stuName TEXT, gradeId TEXT, gradeName TEXT, subjectId TEXT, subjectName TEXT, "
             "title TEXT, subTitle TEXT, homeworkType INTEGER NOT NULL, dt INTEGER)",
             "CREATE TABLE hwPictures (picId TEXT PRIMARY KEY, homeworkId TEXT NOT NULL, picUrl TEXT, picDesc TEXT, "
             "ord INTEGER)",
             "CREATE TABLE hwAnswers (answerId TEXT PRIMARY KEY, homeworkId TEXT NOT NULL, picUrl TEXT, "
             "picDesc TEXT, remarkPicUrl TEXT, checked INTEGER NOT NULL DEFAULT 0, ord INTEGER)",
         })
        if (!store.execute(sql, json(nullptr), error)) return false;

    struct SeedHomework {
        const char* homeworkId;
        const char* courseId;
        const char* subTitle;
        int state;
    };
    // Two lessons of the sample student's mathematics package: the first one's homework
    // checked, the second's waiting for the teacher, and a further one not done yet.
    const SeedHomework homeworks[] = {
        {"HW1001", "CR1001", "课后练习：解一元一次方程", kChecked},
        {"HW1002", "CR1002", "课后练习：去括号与去分母", kSubmitted},
        {"HW1003", "CR1002", "拓展题：行程问题", kNotSubmitted},
    };
    struct SeedAnswer {
        const char* homeworkId;
        const char* picDesc;
        const char* remark;  // the teacher's annotated copy, or none
        int checked;
    };
    const SeedAnswer answers[] = {
        {"HW1001", "第1-3题", "sample/homework/HW1001-remark-1.jpg", 1},
        {"HW1001", "第4-6题", "sample/homework/HW1001-remark-2.jpg", 3},
        {"HW1002", "第1-4题", nullptr, 0},
        {"HW1002", "第5题", nullptr, 0},
    };
    const std::int64_t now = static_cast<std::int64_t>(pf::Clock::now() * 1000.0);
    return store.transaction([&] {
        for (const auto& h : homeworks) {
            const SampleLesson* lesson = sampleLesson(h.courseId);
            if (!lesson) return false;
            const std::int64_t dt = now + (lesson->startOffsetMinutes + lesson->durationMinutes) * 60000LL;
            if (!store.execute("INSERT INTO hwHomeworks VALUES(?, ?, '10001', '40001', '王建国', '张小明', '7', "
                               "'七年级', '2', '数学', ?, ?, ?, ?)",
                               json::array({h.homeworkId, h.courseId, lesson->title, h.subTitle, h.state, dt}), error))
                return false;
            for (int i = 1; i <= 2; ++i) {
                const std::string picId = std::string(h.homeworkId) + "-P" + std::to_string(i);
                if (!store.execute("INSERT INTO hwPictures VALUES(?, ?, ?, ?, ?)",
                                   json::array({picId, h.homeworkId, "sample/homework/" + picId + ".jpg",
                                                i == 1 ? "基础题" : "提高题", i}),
                                   error))
                    return false;
            }
        }
        int ord = 0;
        for (const auto& a : answers) {
            ++ord;
            const std::string answerId = std::string(a.homeworkId) + "-A" + std::to_string(ord);
            if (!store.execute("INSERT INTO hwAnswers VALUES(?, ?, ?, ?, ?, ?, ?)",
                               json::array({answerId, a.homeworkId, "sample/homework/" + answerId + ".jpg", a.picDesc,
                                            a.remark ? json(a.remark) : json(nullptr), a.checked, ord}),
                               error))
                return false;
        }
        return true;
    });
}

}  // namespace kvr::sandbox
