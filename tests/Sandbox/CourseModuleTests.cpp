// The sandbox's one-to-one course module: lessons of the sample week per user, the
// signed calls, fresh dynamic keys, board photos and appraisals.

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "Platform/UI/Image.h"
#include "SandboxFixture.h"
#include "sandbox/lib/RelayKeyStore.h"

namespace sandboxtest {
namespace {

class CourseModule : public SandboxTest {
protected:
    Reply course(const std::string& endpoint, json fields, const std::string& token, bool signed_ = false) {
        if (signed_) fields["sign"] = md5(std::string(kPrefix) + kSecret);
        return app("course/" + endpoint, plain(fields), token);
    }
};

TEST_F(CourseModule, RecentLessonsAreTheUsersOwnUpcomingOnes) {
    std::string student = signIn("student01", "40001");
    Reply r = course("stay", {{"pageNo", 1}, {"pageSize", 10}}, student);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    ASSERT_FALSE(r.biz()["items"].empty());
    for (auto& lesson : r.biz()["items"]) {
        EXPECT_EQ(lesson["stuId"], "40001");
        EXPECT_TRUE(lesson["status"] == 1 || lesson["status"] == 2) << lesson.dump();
    }
    // The teacher of the second package sees only that package's lessons.
    std::string teacher = signIn("multi01", "10002");
    r = course("detailList", {{"sketchId", "SK1001"}}, teacher);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_TRUE(r.biz()["items"].empty());
    r = course("detailList", {{"sketchId", "SK1002"}}, teacher);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    ASSERT_EQ(r.biz()["items"].size(), 1u);
    EXPECT_EQ(r.biz()["items"][0]["courseId"], "CR1008");
}

TEST_F(CourseModule, SignedCallsRefuseAMissingSignature) {
    std::string token = signIn("student01", "40001");
    EXPECT_NE(course("courseDetail", {{"courseId", "CR1005"}}, token).code(), "0000000");
    Reply r = course("courseDetail", {{"courseId", "CR1005"}}, token, true);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_EQ(r.biz()["title"], "代入消元法");
    r = course("queryClassroom", {{"courseId", "CR1003"}}, token, true);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_EQ(r.biz()["status"], 3);
}

TEST_F(CourseModule, DynamicKeysAreFreshForEveryRequest) {
    std::string token = signIn("student01", "40001");
    Reply a = course("getdynamickey", {{"agoraUId", 640001}, {"courseId", "CR1004"}}, token, true);
    Reply b = course("getdynamickey", {{"agoraUId", 640001}}, token, true);
    ASSERT_EQ(a.code(), "0000000") << a.raw;
    ASSERT_EQ(b.code(), "0000000") << b.raw;
    for (const char* key : {"signalingKey", "channelKey", "recordingKey"}) {
        EXPECT_EQ(a.biz()[key].get<std::string>().size(), 32u);
        EXPECT_NE(a.biz()[key], b.biz()[key]) << key;
    }
    EXPECT_NE(course("getdynamickey", {{"courseId", "CR9999"}}, token, true).code(), "0000000");
}

TEST_F(CourseModule, KeysAreIssuedToTheCallersOwnAccountAndToTheLessonsMembersOnly) {
    std::string student = signIn("student01", "40001");
    std::string otherTeacher = signIn("multi01", "10002");
    struct Case {
        const char* what;
        std::string token;
        json fields;
        bool replied;
        const char* signalAccount;  // "" when no signalling key is recorded
        const char* channel;        // of the recorded keys; "" for none
    } cases[] = {
        {"own account, no lesson", student, {{"account", "40001_4_640001"}}, true, "40001_4_640001", ""},
        {"own account, own lesson", student, {{"account", "40001_4_640001"}, {"courseId", "CR1004"}}, true,
         "40001_4_640001", "CR1004"},
        {"another media id", student, {{"account", "40001_4_610001"}, {"courseId", "CR1004"}}, true, "", "CR1004"},
        {"a field more", student, {{"account", "40001_4_640001_9"}}, true, "", ""},
        {"only a prefix", student, {{"account", "40001_4_"}}, true, "", ""},
        {"another lesson's teacher", otherTeacher, {{"account", "10002_1_610002"}, {"courseId", "CR1004"}}, false, "",
         ""},
    };
    std::string error;
    sqlite3* keys = kvr::sandbox::openRelayKeyStore(server_->dataDirectory() + "/sandbox.db", &error);
    ASSERT_TRUE(keys) << error;
    auto rowOf = [&](const char* table, const char* keyColumn, const std::string& key) {
        const std::string sql = std::string("SELECT * FROM ") + table + " WHERE " + keyColumn + " = ?";
        sqlite3_stmt* stmt = nullptr;
        json row = json::object();
        if (sqlite3_prepare_v2(keys, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return row;
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row[sqlite3_column_name(stmt, i)] = text ? std::string(reinterpret_cast<const char*>(text)) : "";
            }
        sqlite3_finalize(stmt);
        return row;
    };
    for (const auto& c : cases) {
        Reply r = course("getdynamickey", c.fields, c.token, true);
        ASSERT_EQ(r.code() == "0000000", c.replied) << c.what << ": " << r.raw;
        if (!c.replied) continue;
        json signal = rowOf("signalKeys", "signalKey", r.biz()["signalingKey"].get<std::string>());
        EXPECT_EQ(signal.value("account", ""), c.signalAccount) << c.what;
        if (*c.signalAccount) EXPECT_EQ(signal.value("channel", ""), c.channel) << c.what;
        json media = rowOf("mediaKeys", "channelKey", r.biz()["channelKey"].get<std::string>());
        EXPECT_EQ(media.value("channel", ""), c.channel) << c.what;
        // A media key is the caller's own media user's, whatever the request names.
        if (*c.channel) EXPECT_EQ(media.value("mediaUid", ""), "640001") << c.what;
    }
    sqlite3_close(keys);
}

// A relay's read of the keys that meets the app server's write of a new one: the write
// waits for the read, and the key handed out is one the relays find. The write used to fail
// at once (no wait) while the reply still handed out the key, so the login that followed was
// refused as a bad key (a frozen sandbox let go, all its connections busy at once).
TEST_F(CourseModule, AKeyIssuedWhileARelayReadsIsStored) {
    std::string token = signIn("student01", "40001");
    std::string error;
    sqlite3* reader = kvr::sandbox::openRelayKeyStore(server_->dataDirectory() + "/sandbox.db", &error);
    ASSERT_TRUE(reader) << error;
    // A read transaction that has read holds its lock until it ends.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM signalKeys;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    });
    Reply r = course("getdynamickey", {{"account", "40001_4_640001"}, {"courseId", "CR1004"}}, token, true);
    release.join();
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    const std::string key = r.biz()["signalingKey"].get<std::string>();
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM signalKeys WHERE signalKey = ?", -1, &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(reader);
}

// A photo page made in class joins the lesson's class photos: its count follows the photos
// the lesson had (the running sample lesson has one), and a member entering later gets it
// in the courseware reply, in the order the pages were made.
TEST_F(CourseModule, BoardPhotosJoinTheLessonsClassPhotos) {
    const std::string teacher = signIn("teacher01", "10001");
    const std::string student = signIn("student01", "40001");
    struct Case {
        const char* courseId;
        const char* picUrl;
        int picCount;
    };
    for (const Case c : {Case{"CR1004", "https://files.example/p1.jpg", 2}, Case{"CR1004", "https://files.example/p2.jpg", 3},
                         Case{"CR1005", "https://files.example/q1.jpg", 1}}) {
        Reply r = course("sync", {{"courseId", c.courseId}, {"picUrl", c.picUrl}}, teacher);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        EXPECT_EQ(r.biz()["picCount"], c.picCount) << c.picUrl;
    }
    Reply pages = course("coursewares", {{"courseId", "CR1004"}, {"pageNo", 1}, {"pageSize", 10000}}, student, true);
    ASSERT_EQ(pages.code(), "0000000") << pages.raw;
    const json& photos = pages.biz()["pictures"]["coursewares"];
    ASSERT_EQ(photos.size(), 3u) << photos.dump();
    EXPECT_NE(photos[0]["original"].get<std::string>().find("photo_0"), std::string::npos) << photos.dump();
    EXPECT_EQ(photos[1]["original"], "https://files.example/p1.jpg");
    EXPECT_EQ(photos[2]["original"], "https://files.example/p2.jpg");
    EXPECT_EQ(pages.biz()["pictures"]["imageCount"], 3);

    // A photo page is an address of the file store; who may make one is the access table's.
    struct Refused {
        const char* what;
        json fields;
        std::string token;
    };
    for (const Refused& c : {Refused{"a student", {{"courseId", "CR1004"}, {"picUrl", "https://files.example/s.jpg"}}, student},
                             Refused{"no address", {{"courseId", "CR1004"}, {"picUrl", " "}}, teacher},
                             Refused{"not a web address", {{"courseId", "CR1004"}, {"picUrl", "photos/p.png"}}, teacher},
                             Refused{"an address too long",
                                     {{"courseId", "CR1004"}, {"picUrl", "https://files.example/" + std::string(4096, 'a')}},
                                     teacher},
                             Refused{"another's lesson", {{"courseId", "CR9999"}, {"picUrl", "https://files.example/x.jpg"}},
                                     teacher}})
        EXPECT_NE(course("sync", c.fields, c.token).code(), "0000000") << c.what;
    pages = course("coursewares", {{"courseId", "CR1004"}, {"pageNo", 1}, {"pageSize", 10000}}, student, true);
    EXPECT_EQ(pages.biz()["pictures"]["coursewares"].size(), 3u);
}

TEST_F(CourseModule, RatingsReadBack) {
    std::string token = signIn("student01", "40001");
    EXPECT_NE(course("postEvaluate", {{"courseId", "CR1002"}, {"exp", 0}}, token).code(), "0000000");
    Reply r = course("postEvaluate", {{"courseId", "CR1002"}, {"exp", 2}, {"evaluate", "还行"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    r = course("getEvaluateByStudent", {{"courseId", "CR1002"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_EQ(r.biz()["exp"], 2);
    EXPECT_EQ(r.biz()["evaluate"], "还行");
    // A lesson is appraised once: a second appraisal is refused and the first one stays.
    EXPECT_NE(course("postEvaluate", {{"courseId", "CR1002"}, {"exp", 3}, {"evaluate", "改了"}}, token).code(),
              "0000000");
    r = course("getEvaluateByStudent", {{"courseId", "CR1002"}}, token);
    EXPECT_EQ(r.biz()["exp"], 2);

    r = course("getPlayInfo", {{"courseId", "CR1001"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_FALSE(r.biz()["courseDataUrl"].empty());
}

TEST_F(CourseModule, TheBookingReplyGivesTheAddressOfTheCounsellorsCodePicture) {
    const std::string token = signIn("parent01", "20001");
    Reply r = course("appointment", {{"studentName", "张小明"}, {"phone", "13800000004"}, {"gradeId", "7"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    const std::string address = r.biz().value("assistantWX", "");
    ASSERT_EQ(address.rfind(server_->baseUrl() + "/", 0), 0u) << address;
    pf::HttpRequest request;
    request.url = address;
    std::optional<pf::HttpResponse> got;
    pf::HttpClient::create()->send(std::move(request), [&](const pf::HttpResponse& reply) { got = reply; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 20));
    EXPECT_EQ(got->statusCode, 200);
    auto picture = ui::Image::imageWithData(got->body);
    ASSERT_TRUE(picture) << address;
    EXPECT_EQ(picture->size().width, picture->size().height);
}

// The package is the service's record of its lessons: one that ends counts at once, for the
// package's own pages and for the parent's progress, and ending it again counts nothing.
TEST_F(CourseModule, AFinishedLessonCountsInItsPackageOnce) {
    const std::string student = signIn("student01", "40001");
    const std::string teacher = signIn("teacher01", "10001");
    const std::string parent = signIn("parent01", "20001");
    auto taken = [&] {
        Reply r = course("detail", {{"sketchId", "SK1001"}}, student);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        return r.biz()["pastCourseCount"];
    };
    Reply before = course("detail", {{"sketchId", "SK1001"}}, student);
    ASSERT_EQ(before.code(), "0000000") << before.raw;
    EXPECT_EQ(before.biz()["pastCourseCount"], 6);
    // The counsellor is named as the account 30001 is everywhere else.
    EXPECT_EQ(before.biz()["assistantId"], "30001");
    EXPECT_EQ(before.biz()["assistantName"], "赵晓燕");

    for (int status : {1, 2, 2}) {
        Reply r = app("course/classStatus", plain({{"courseId", "CR1004"}, {"status", status}}), teacher);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
    }
    EXPECT_EQ(taken(), 7);
    Reply progress = app("user/studyInfo", plain(json::object()), parent);
    ASSERT_EQ(progress.code(), "0000000") << progress.raw;
    EXPECT_EQ(progress.biz()["pastCourseCount"], 7);
    EXPECT_EQ(progress.biz()["courseCount"], 21);
}

}  // namespace
}  // namespace sandboxtest
