// "message/": the notices the service sends a user, newest ones first. Senders "0",
// "1" and "2" are the system, course arrangements and lesson reminders; the others
// are people. Each row belongs to one receiver (uid and role).

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/DateFormatter.h"
#include "SandboxEndpoints.h"
#include "SandboxSampleLessons.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

namespace {

using nlohmann::json;

constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kMaxPage = 100;

// "dt" as the client sends it: 0 (none), milliseconds, or the date text of its models.
std::int64_t boundaryMillis(const json& fields) {
    if (!hasField(fields, "dt")) return 0;
    const json& dt = fields["dt"];
    if (dt.is_number()) return dt.get<std::int64_t>();
    if (dt.is_string()) {
        const std::string text = dt.get<std::string>();
        if (auto date = pf::DateFormatter::parse(text, "yyyy-MM-dd HH:mm:ss.SSS"))
            return static_cast<std::int64_t>(std::llround(date->timeIntervalSince1970 * 1000.0));
        return intField(fields, "dt", 0);
    }
    return 0;
}

// pullType 1: messages newer than dt, oldest first (so a client can continue from the
// last one); otherwise older than dt (or the newest), newest first.
void messageList(EndpointCall& call) {
    std::int64_t size = 20, pullType = 0;
    if (!readInteger(call.fields, "size", size) || !readInteger(call.fields, "pullType", pullType))
        return call.fail(kCodeBadRequest, "参数格式不正确");
    if (size <= 0 || size > kMaxPage) size = size <= 0 ? 20 : kMaxPage;
    const std::int64_t dt = boundaryMillis(call.fields);
    const bool newer = pullType == 1;
    std::string sql =
        "SELECT msgId, senderId, senderName, senderHeadImg, senderType, message, ts FROM sandbox_message "
        "WHERE receiverUid = ? AND receiverRole = ?";
    json params = json::array({call.user->uid, call.user->role});
    // With the id of the message at dt, a page goes on within dt's second: (ts, msgId) is
    // the stable key, and no message that shares the boundary second is skipped.
    const std::string after = textField(call.fields, "msgId");
    if (newer && !after.empty()) {
        sql += " AND (ts > ? OR (ts = ? AND msgId > ?)) ORDER BY ts ASC, msgId ASC";
        params.push_back(dt), params.push_back(dt), params.push_back(after);
    } else if (newer) {
        sql += " AND ts > ? ORDER BY ts ASC, msgId ASC";
        params.push_back(dt);
    } else if (dt > 0 && !after.empty()) {
        sql += " AND (ts < ? OR (ts = ? AND msgId < ?)) ORDER BY ts DESC, msgId DESC";
        params.push_back(dt), params.push_back(dt), params.push_back(after);
    } else if (dt > 0) {
        sql += " AND ts < ? ORDER BY ts DESC, msgId DESC";
        params.push_back(dt);
    } else {
        sql += " ORDER BY ts DESC, msgId DESC";
    }
    sql += " LIMIT ?";
    params.push_back(size);
    json items = json::array();
    for (auto& row : call.ctx.store.query(sql, params)) {
        // Optional fields as the service writes them: an avatar or name may be missing.
        json item = row;
        item.erase("ts");
        call.shape.putTime(item, "ts", intField(row, "ts"));
        if (textField(row, "senderHeadImg").empty()) call.shape.leaveOut(item, "senderHeadImg");
        if (row.contains("senderType")) item["senderType"] = call.shape.number(intField(row, "senderType"));
        items.push_back(item);
    }
    call.succeed({{"items", items}, {"size", call.shape.number(static_cast<std::int64_t>(items.size()))}});
}

struct SeedMessage {
    const char* receiverUid;
    int receiverRole;
    const char* senderId;
    const char* senderName;
    int senderType;  // 0 system, 1 course, 2 reminder, 3 teacher, 4 assistant
    std::string text;
    std::int64_t minutesAgo;
};

}  // namespace

void registerMessageModule(EndpointTable& table) {
    table.push_back({"message/list", Access::SignedIn, Style::Any, Sign::None, messageList});
}

bool seedMessageModule(SandboxContext& ctx, std::string* error) {
    if (!ctx.store.execute(
            "CREATE TABLE IF NOT EXISTS sandbox_message (msgId TEXT PRIMARY KEY, receiverUid TEXT NOT NULL, "
            "receiverRole INTEGER NOT NULL, senderId TEXT NOT NULL, senderName TEXT, senderHeadImg TEXT, "
            "senderType INTEGER, message TEXT, ts INTEGER NOT NULL)",
            nullptr, error))
        return false;
    const auto& cr5 = kSampleLessons[4];
    const auto& cr6 = kSampleLessons[5];
    // A reminder sent `sentAgo` minutes before seeding counts down from its own moment.
    constexpr std::int64_t kReminderSentAgo = 5;
    const std::string cr5Reminder = std::string("「") + cr5.title + "」将于 " +
                                    std::to_string(cr5.startOffsetMinutes + kReminderSentAgo) + " 分钟后开始。";
    const std::vector<SeedMessage> rows = {
        {"40001", 4, "0", "系统通知", 0, "欢迎使用，祝学习进步！", 3 * 24 * 60},
        {"40001", 4, "0", "系统通知", 0, "系统将于本周日凌晨 2:00 至 4:00 维护升级。", 24 * 60},
        {"40001", 4, "1", "课程安排", 1, std::string("「") + cr5.title + "」已排课，请按时上课。", 2 * 24 * 60},
        {"40001", 4, "1", "课程安排", 1, std::string("「") + cr6.title + "」已排课，请按时上课。", 20 * 60},
        {"40001", 4, "2", "上课提醒", 2, cr5Reminder, kReminderSentAgo},
        {"40001", 4, "2", "上课提醒", 2, std::string("「") + cr6.title + "」明天开始，记得预习。", 2},
        {"40001", 4, "10001", "王建国", 3, "这周的作业已批改，订正后再交一次。", 6 * 60},
        {"40001", 4, "30001", "助教小刘", 4, "下节课前请调试好耳机和麦克风。", 90},
        {"10001", 1, "0", "系统通知", 0, "本月授课统计已生成。", 2 * 24 * 60},
        {"10001", 1, "1", "课程安排", 1, std::string("新排课：「") + cr5.title + "」，学生 张小明。", 24 * 60},
        {"10001", 1, "2", "上课提醒", 2, cr5Reminder, kReminderSentAgo},
        {"10001", 1, "40001", "张小明", 3, "王老师，方程组那一题我还是不太懂。", 30},
    };
    const std::int64_t now = ctx.serverTimeMillis();
    return ctx.store.transaction([&] {
        int n = 0;
        for (const auto& m : rows) {
            const std::string id = "MSG" + std::to_string(1001 + n++);
            if (!ctx.store.execute("INSERT INTO sandbox_message VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   json::array({id, m.receiverUid, m.receiverRole, m.senderId, m.senderName, "",
                                                m.senderType, m.text, now - m.minutesAgo * kMinute}),
                                   error))
                return false;
        }
        return true;
    });
}

}  // namespace kvr::sandbox
