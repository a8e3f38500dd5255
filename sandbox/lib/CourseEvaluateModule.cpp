// The appraisals of the "course/" module of the one-to-one edition: the student rates the
// teacher of a lesson, the teacher appraises the student with the appraisal form; each
// member of the lesson does so once. Registered by CourseModule.cpp, whose seed creates
// the tables (tavEvaluations, tavExpItems).

#include <cmath>
#include <nlohmann/json.hpp>
#include <map>
#include <set>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Text.h"
#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// These limits are compared with the trimmed length, and both ends of a range are accepted: 15 and
// 500 pass, 14 and 501 do not. The refusals in postEvaluate spell the numbers out in their text,
// so a changed limit needs its message changed too.
constexpr std::int64_t kStudentTextLimit = 200;
constexpr std::int64_t kTeacherTextMinimum = 15;
constexpr std::int64_t kTeacherTextLimit = 500;
constexpr std::size_t kMaxExpItems = 64;

std::int64_t evaluateNowMillis() { return static_cast<std::int64_t>(std::llround(pf::Clock::now() * 1000.0)); }

// Blanks and line breaks at either end do not count, the ideographic space included.
std::string evaluateTrimmed(const std::string& text) {
    // Whole byte sequences are compared because the ideographic space takes three bytes in UTF-8.
    // The blanks are tried in a fixed order, so mixed ones need repeated passes: with an
    // ideographic space before a plain one, the first pass removes the former and the second pass
    // the latter. A pass that moves nothing ends the loop.
    static const std::string blanks[] = {" ", "\t", "\r", "\n", "\xE3\x80\x80"};
    std::size_t begin = 0, end = text.size();
    for (bool moved = true; moved && begin < end;) {
        moved = false;
        for (const auto& b : blanks)
            if (text.compare(begin, b.size(), b) == 0 && begin + b.size() <= end) begin += b.size(), moved = true;
    }
    for (bool moved = true; moved && end > begin;) {
        moved = false;
        for (const auto& b : blanks)
            if (end - begin >= b.size() && text.compare(end - b.size(), b.size(), b) == 0) end -= b.size(), moved = true;
    }
    // For a text of nothing but blanks, begin has reached end, the second loop does not run and
    // the result is empty.
    return text.substr(begin, end - begin);
}

std::int64_t evaluateLength(const std::string& text) { return static_cast<std::int64_t>(pf::Text::length(text)); }

// The student's rating of the lesson's teacher, in the reply's form; null when none.
json studentRating(const EndpointCall& call, const json& lesson) {
    // The table's primary key is (courseId, fromUid), so there is at most one such row. Asking
    // with the lesson's stuId picks the student's side; the teacher's appraisal of the same lesson
    // lies under teaId.
    json row = call.ctx.store.queryOne("SELECT evaluate, ts, exp FROM tavEvaluations WHERE courseId = ? AND fromUid = ?",
                                       json::array({lesson["courseId"], lesson["stuId"]}));
    if (row.is_null()) return row;
    json out = {{"evaluate", row["evaluate"]}, {"exp", call.shape.number(intField(row, "exp"))}};
    if (textField(row, "evaluate").empty()) call.shape.leaveOut(out, "evaluate");
    call.shape.putTime(out, "ts", intField(row, "ts"));
    return out;
}

// The appraisal form's entries by expId: detailId -> its label ids.
std::map<std::string, std::map<std::string, std::set<std::string>>> evaluateForm(SandboxStore& store) {
    std::map<std::string, std::map<std::string, std::set<std::string>>> form;
    for (auto& item : store.query("SELECT expId, detail FROM tavExpItems", json::array())) {
        // The item is entered before its detail is checked. An item with unreadable detail is
        // therefore known but has no sub-items, and an entry naming it fails at the sub-item step.
        auto& details = form[item["expId"].get<std::string>()];
        json detail = parseJson(item["detail"].get<std::string>()).value_or(json::array());
        if (!detail.is_array()) continue;
        for (auto& d : detail) {
            // The sub-item is entered even when it has no labels, as D31 to D33 of the seeded
            // form; validExpItems can then find it and accept the choice without labels.
            auto& labels = details[textField(d, "detailId")];
            if (d.contains("detailItems") && d["detailItems"].is_array())
                for (auto& l : d["detailItems"]) labels.insert(textField(l, "labelId"));
        }
    }
    return form;
}

// Every entry names an item and sub-item of the form, and labels of that sub-item ("0":
// an option chosen without labels).
bool validExpItems(SandboxStore& store, const json& items) {
    // The count is checked before the form is read. An empty list passes this check and the loop
    // below, so a teacher may appraise with text alone.
    if (items.size() > kMaxExpItems) return false;
    const auto form = evaluateForm(store);
    for (const auto& entry : items) {
        if (!entry.is_object()) return false;
        auto group = form.find(textField(entry, "expId"));
        if (group == form.end()) return false;
        auto detail = group->second.find(textField(entry, "detailId"));
        if (detail == group->second.end()) return false;
        const std::string labels = textField(entry, "labelId");
        if (labels.empty() || labels == "0") continue;
        // Several labels arrive in one text, parted by commas. "L121,L123" is cut at 4 into
        // "L121", then from 5 to the end into "L123". The bound includes the text's size so that a
        // trailing comma still yields its empty last id, which is looked up like the others and is
        // no label of the seeded form.
        std::size_t from = 0;
        while (from <= labels.size()) {
            const std::size_t comma = labels.find(',', from);
            const std::string id = labels.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            if (!detail->second.count(id)) return false;
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return true;
}

// The checks run from the lesson to the content, and each refusal returns before anything is
// written. The single insert at the end decides between two requests that both passed the lookup.
void postEvaluate(EndpointCall& call) {
    json lesson = requireLesson(call, LessonRole::Participant);
    if (lesson.is_null()) return;
    // Participant admits the lesson's teacher and student alone, so whoever is not the teacher
    // here is the student.
    const bool byTeacher = call.user->uid == textField(lesson, "teaId");
    const std::string target = textField(lesson, byTeacher ? "stuId" : "teaId");
    // The one appraised is the other side of the lesson, whatever the body names.
    if (hasField(call.fields, "targetUid") && textField(call.fields, "targetUid") != target) {
        call.fail(kCodeBadRequest, "评价对象错误");
        return;
    }
    const json key = json::array({lesson["courseId"], call.user->uid});
    // Each member appraises a lesson once; the first appraisal stays.
    if (!call.ctx.store.queryOne("SELECT ts FROM tavEvaluations WHERE courseId = ? AND fromUid = ?", key).is_null()) {
        call.fail(kCodeBadRequest, "本节课已评价");
        return;
    }
    std::int64_t exp = 0;
    // The level is read for both sides, so a teacher's request is refused as well when readInteger
    // fails, although the teacher's level is stored as 0 below.
    if (!readInteger(call.fields, "exp", exp)) {
        call.fail(kCodeBadRequest, "评价等级格式错误");
        return;
    }
    const std::string text = textField(call.fields, "evaluate");
    // Blanks at the ends neither help to reach the minimum nor count against the limit, but the
    // text is stored as it was sent, blanks included.
    const std::int64_t length = evaluateLength(evaluateTrimmed(text));
    json items = json::array();
    if (byTeacher) {
        if (length < kTeacherTextMinimum || length > kTeacherTextLimit) {
            call.fail(kCodeBadRequest, "评价内容应在15到500字之间");
            return;
        }
        if (call.fields.contains("expItems") && !call.fields["expItems"].is_null()) {
            if (!call.fields["expItems"].is_array()) {
                call.fail(kCodeBadRequest, "评价项格式错误");
                return;
            }
            // Without expItems, or with null, the list stays the empty array set above and is
            // stored as "[]", the same as for a student.
            items = call.fields["expItems"];
        }
        if (!validExpItems(call.ctx.store, items)) {
            call.fail(kCodeBadRequest, "评价项不存在");
            return;
        }
        exp = 0;
    } else {
        // The level is kept as the lesson's evaluateStatus, where 0 stands for not yet rated; a
        // level of 0 would leave a rated lesson looking unrated.
        if (exp < 1 || exp > 3) {
            call.fail(kCodeBadRequest, "请选择评价等级");
            return;
        }
        if (length == 0) {
            call.fail(kCodeBadRequest, "评价内容不能为空");
            return;
        }
        if (length > kStudentTextLimit) {
            call.fail(kCodeBadRequest, "评价内容不能超过200字");
            return;
        }
    }
    // The key refuses a second appraisal that arrived meanwhile.
    if (!call.ctx.store.execute(
            "INSERT INTO tavEvaluations(courseId, fromUid, targetUid, evaluate, exp, expItems, ts) "
            "VALUES(?, ?, ?, ?, ?, ?, ?)",
            json::array({lesson["courseId"], call.user->uid, target, text, exp, items.dump(), evaluateNowMillis()}))) {
        call.fail(kCodeBadRequest, "本节课已评价");
        return;
    }
    // The lesson's column holds the student's level alone. The teacher's appraisal leaves it
    // untouched, and viewersEvaluateStatus in CourseModule.cpp finds that one by its row in
    // tavEvaluations.
    if (!byTeacher)
        call.ctx.store.execute("UPDATE tavLessons SET evaluateStatus = ? WHERE courseId = ?",
                               json::array({exp, lesson["courseId"]}));
    call.succeed({{"alert", "评价成功"}});
}

// The teacher's chosen labels as titled items, in the form's order.
json teacherItems(SandboxStore& store, const std::string& expItemsText) {
    // Text that does not parse becomes null; nothing then counts as picked and the result is an
    // empty list.
    json chosen = parseJson(expItemsText).value_or(json());
    json out = json::array();
    for (auto& item : store.query("SELECT expId, title, detail FROM tavExpItems ORDER BY rowid", json::array())) {
        json sub = json::array();
        json detail = parseJson(item["detail"].get<std::string>()).value_or(json::array());
        bool answered = false;
        for (auto& d : detail) {
            // Labels are gathered by walking the form, not the teacher's entries, so they come out
            // in the form's order whatever order the client sent.
            json labels = json::array();
            bool picked = false;
            if (chosen.is_array())
                for (auto& c : chosen) {
                    if (textField(c, "expId") != item["expId"].get<std::string>() ||
                        textField(c, "detailId") != d.value("detailId", ""))
                        continue;
                    picked = true;
                    // Commas at both ends make each id match as a whole: ",L12," is not found in
                    // ",L121,L123,", while ",L121," is. A labelId of "0" matches no label of the
                    // seeded form, yet its sub-item already counts as picked.
                    std::string ids = "," + textField(c, "labelId") + ",";
                    for (auto& label : d["detailItems"])
                        if (ids.find("," + label.value("labelId", "") + ",") != std::string::npos)
                            labels.push_back(label["title"]);
                }
            answered = answered || picked;
            // An option group lists only the option chosen.
            if (d["detailItems"].empty() && !picked) continue;
            // A sub-item that has labels is listed even when none was chosen, with an empty list.
            // If D32 alone is picked in E3, that item shows one row without labels; if D11 alone
            // is picked in E1, D12 still appears beside it.
            sub.push_back({{"title", d["title"]}, {"detailItems", labels}});
        }
        if (answered) out.push_back({{"title", item["title"]}, {"expItems", sub}});
    }
    return out;
}

void getEvaluateByTeacher(EndpointCall& call) {
    json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    json out = json::object();
    // "send" is what the teacher wrote and "receive" what the student wrote, whichever member of
    // the lesson is asking.
    json send = call.ctx.store.queryOne("SELECT * FROM tavEvaluations WHERE courseId = ? AND fromUid = ?",
                                        json::array({lesson["courseId"], lesson["teaId"]}));
    if (!send.is_null()) {
        json teacher = {{"evaluate", send["evaluate"]},
                        {"classroomExp", call.shape.number(0)},
                        {"knowledgeExp", call.shape.number(0)},
                        {"comboExp", call.shape.number(0)},
                        {"items", teacherItems(call.ctx.store, textField(send, "expItems"))}};
        call.shape.putTime(teacher, "ts", intField(send, "ts"));
        out["send"] = teacher;
    } else {
        // The null is put in first so that leaveOut can decide its form in a varied reply; in the
        // plain form the key is removed altogether.
        out["send"] = nullptr;
        call.shape.leaveOut(out, "send");
        if (!call.shape.varied) out.erase("send");
    }
    json receive = studentRating(call, lesson);
    if (!receive.is_null()) out["receive"] = receive;
    call.succeed(out);
}

void getEvaluateByStudent(EndpointCall& call) {
    json lesson = requireLesson(call, LessonRole::Member);
    if (lesson.is_null()) return;
    // A lesson without a rating is no failure: the reply succeeds with an empty object.
    json rating = studentRating(call, lesson);
    call.succeed(rating.is_null() ? json::object() : rating);
}

void getEvaluateInfo(EndpointCall& call) {
    json items = json::array();
    // The order by rowid is the one teacherItems uses, so the form and a finished appraisal list
    // their items alike. Detail that does not parse is answered as an empty list.
    for (auto& item : call.ctx.store.query("SELECT expId, title, detail FROM tavExpItems ORDER BY rowid", json::array()))
        items.push_back({{"expId", item["expId"]},
                         {"title", item["title"]},
                         {"expItems", parseJson(item["detail"].get<std::string>()).value_or(json::array())}});
    call.succeed({{"items", items}});
}

}  // namespace

void registerCourseEvaluateEndpoints(EndpointTable& table) {
    // The handlers expect a session user, which is why each is registered for signed-in callers;
    // registerCourseModule calls this function for the whole module.
    auto add = [&](const char* name, EndpointHandler handler) {
        table.push_back({std::string("course/") + name, Access::SignedIn, Style::Any, Sign::None, std::move(handler)});
    };
    add("postEvaluate", postEvaluate);
    add("getEvaluateByTeacher", getEvaluateByTeacher);
    add("getEvaluateByStudent", getEvaluateByStudent);
    add("getEvaluateInfo", getEvaluateInfo);
}

}  // namespace kvr::sandbox
