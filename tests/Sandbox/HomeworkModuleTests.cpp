// The sandbox's homework and edition user calls refuse what a signed-in user may not do.

#include <sqlite3.h>

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

using HomeworkModule = SandboxTest;

// The rows share one server and run in order, so each refusal must leave the data as it was. The
// last row sends the very mark that the student and the other teacher were refused, and it is
// accepted: those refusals came from the caller, not from the body.
TEST_F(HomeworkModule, OnlyTheStudentAndTheTeacherOfAHomeworkReachIt) {
    const std::string student = signIn("student01", "40001");
    const std::string teacher = signIn("teacher01", "10001");
    const std::string otherTeacher = signIn("multi01", "10002");
    ASSERT_FALSE(student.empty());
    ASSERT_FALSE(teacher.empty());
    ASSERT_FALSE(otherTeacher.empty());

    struct Case {
        const char* name;
        std::string endpoint;
        json fields;
        std::string token;
        std::string code;
    };
    // The same body gets 2000001 from the teacher and 1000002 from the student, so the caller's
    // right is judged before the picture. With the two checks swapped, the teacher's row would get
    // the other code.
    const json answer = {{"homeworkId", "HW1003"}, {"items", {{{"picUrl", "http://f/a.jpg"}, {"picDesc", ""}}}}};
    const json mark = {{"homeworkId", "HW1002"}, {"answerId", "HW1002-A3"}, {"check", 1}};
    // Three refusals are told apart: 1000000 for no sign-in, 1000002 for fields that are not
    // acceptable, and 2000001 for a caller or a homework state that does not allow the call.
    std::vector<Case> cases = {
        {"another teacher's homework detail", "homework/detail", {{"homeworkId", "HW1001"}}, otherTeacher,
         "2000001"},
        {"the teacher submits for the student", "homework/uploadAnswer", answer, teacher, "2000001"},
        {"the student marks an answer", "homework/check", mark, student, "2000001"},
        {"another teacher marks an answer", "homework/check", mark, otherTeacher, "2000001"},
        {"a mark out of range", "homework/check", {{"homeworkId", "HW1002"}, {"answerId", "HW1002-A3"}, {"check", 4}},
         teacher, "1000002"},
        {"an answer of another homework", "homework/check",
         {{"homeworkId", "HW1002"}, {"answerId", "HW1001-A1"}, {"check", 1}}, teacher, "2000001"},
        {"closing an unsubmitted homework", "homework/done", {{"homeworkId", "HW1003"}}, teacher, "2000001"},
        {"an answer picture the student did not store", "homework/uploadAnswer", answer, student, "1000002"},
        {"an answer item without picture or text", "homework/uploadAnswer",
         {{"homeworkId", "HW1003"}, {"items", {{{"picDesc", "  "}}}}}, student, "1000002"},
        {"a text-only answer to a submitted homework", "homework/uploadAnswer",
         {{"homeworkId", "HW1002"}, {"items", {{{"picDesc", "x"}}}}}, student, "2000001"},
        {"not signed in", "homework/list", json::object(), "", "1000000"},
        {"the teacher's own mark", "homework/check", mark, teacher, "0000000"},
    };
    for (const auto& c : cases) {
        Reply r = app(c.endpoint, plain(c.fields), c.token);
        EXPECT_EQ(r.code(), c.code) << c.name << ": " << r.raw;
    }
    // The other teacher's list is empty; the student's list holds all three.
    EXPECT_TRUE(app("homework/list", plain(json::object()), otherTeacher).biz()["items"].empty());
    EXPECT_EQ(app("homework/list", plain(json::object()), student).biz()["items"].size(), 3u);
}

TEST_F(HomeworkModule, TheCounsellorReadsTheHomeworkOfTheLessonsItCounselsAndMarksNone) {
    const std::string assistant = signIn("assistant01", "30001");
    ASSERT_FALSE(assistant.empty());
    Reply list = app("homework/list", plain(json::object()), assistant);
    ASSERT_EQ(list.code(), "0000000") << list.raw;
    EXPECT_EQ(list.biz()["items"].size(), 3u) << list.raw;
    // The filters narrow the counsellor's list as anyone's.
    EXPECT_EQ(app("homework/list", plain({{"homeworkType", 2}}), assistant).biz()["items"].size(), 1u);
    Reply detail = app("homework/detail", plain({{"homeworkId", "HW1002"}}), assistant);
    ASSERT_EQ(detail.code(), "0000000") << detail.raw;
    EXPECT_EQ(detail.biz()["answers"].size(), 2u);
    // Marking stays the teacher's.
    EXPECT_EQ(app("homework/check", plain({{"homeworkId", "HW1002"}, {"answerId", "HW1002-A3"}, {"check", 1}}), assistant)
                  .code(),
              "2000001");
    // HW1002 has been submitted, unlike HW1003 in the test above, so a missing answer is not what
    // refuses the closing here.
    EXPECT_EQ(app("homework/done", plain({{"homeworkId", "HW1002"}}), assistant).code(), "2000001");
}

TEST_F(HomeworkModule, TheCounsellorReadsNoHomeworkOfALessonItDoesNotCounsel) {
    // The counsellor signs in before the lessons are changed and keeps the same token, so the
    // right to read has to follow the lesson rows at the time of the call, not those at sign-in.
    const std::string assistant = signIn("assistant01", "30001");
    ASSERT_FALSE(assistant.empty());
    // CR1002 goes to another counsellor, CR1001 has none.
    sqlite3* db = nullptr;
    // This second connection writes to the database file of the running server, and the requests
    // that follow must already see the changes.
    ASSERT_EQ(sqlite3_open((server_->dataDirectory() + "/sandbox.db").c_str(), &db), SQLITE_OK);
    // Waits up to 5000 ms for a lock the server may hold; without it an update could fail at once
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE tavLessons SET assistantId = '30009' WHERE courseId = 'CR1002'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // A lesson without a counsellor is a case of its own: NULL equals no account in SQL, and such
    // a lesson must not open to every counsellor instead.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE tavLessons SET assistantId = NULL WHERE courseId = 'CR1001'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The body's role and uid are not the session's.
    Reply list = app("homework/list", plain({{"role", 1}, {"uid", "10001"}, {"assistantId", "30009"}}), assistant);
    ASSERT_EQ(list.code(), "0000000") << list.raw;
    // The body names the teacher 10001 and also 30009, who now counsels CR1002. A service that
    // believed it would list homework here, so an empty list shows that the signed-in account
    // decides.
    EXPECT_TRUE(list.biz()["items"].empty()) << list.raw;
    for (const char* id : {"HW1001", "HW1002"})
        EXPECT_NE(app("homework/detail", plain({{"homeworkId", id}}), assistant).code(), "0000000") << id;
    // The parent of another student reads none of them either.
    const std::string otherParent = signIn("multi02", "20003");
    ASSERT_FALSE(otherParent.empty());
    EXPECT_NE(app("homework/detail", plain({{"homeworkId", "HW1001"}}), otherParent).code(), "0000000");
}

TEST_F(HomeworkModule, StudyProgressIsTheStudentsAndInvitationCodesNeedALiveLesson) {
    Reply r = app("user/studyInfo", plain(json::object()), signIn("teacher01", "10001"));
    EXPECT_EQ(r.code(), "2000001") << r.raw;
    // A parent reads their child's progress, the same figures the child reads.
    Reply child = app("user/studyInfo", plain(json::object()), signIn("student01", "40001"));
    ASSERT_EQ(child.code(), "0000000") << child.raw;
    // A positive count is required first, because two missing or zero counts would also pass the
    // comparison below.
    EXPECT_GT(child.biz().value("courseCount", 0), 0) << child.raw;
    Reply parent = app("user/studyInfo", plain(json::object()), signIn("parent01", "20001"));
    ASSERT_EQ(parent.code(), "0000000") << parent.raw;
    for (const char* key : {"courseCount", "pastCourseCount", "assistantPhone"})
        EXPECT_EQ(parent.biz()[key], child.biz()[key]) << key;
    // Another parent, with no child listed here, reads nothing of this one's.
    Reply other = app("user/studyInfo", plain(json::object()), signIn("multi02", "20003"));
    ASSERT_EQ(other.code(), "0000000") << other.raw;
    // This parent gets a successful reply, so the code alone proves nothing and the count has to
    // differ.
    EXPECT_NE(other.biz()["courseCount"], child.biz()["courseCount"]) << other.raw;

    r = app("user/joinClassroom", plain({{"inviteCode", "KV1005"}}));
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    // Both joins send the same code without a token, so a service that tied the media id to the
    // code would return this first id again.
    const auto first = r.biz()["agoraUId"].get<std::int64_t>();
    r = app("user/joinClassroom", plain({{"inviteCode", "KV1005"}}));
    EXPECT_NE(r.biz()["agoraUId"].get<std::int64_t>(), first) << "every listener gets a media id of its own";
    EXPECT_EQ(app("user/joinClassroom", plain(json::object())).code(), "1000002");
}

// A code stops opening its lesson once the lesson is over, whether it was seeded over or
// the teacher ended it during this run; a code for the lesson still to come still opens.
TEST_F(HomeworkModule, AnEndedLessonsCodeOpensNothing) {
    EXPECT_EQ(app("user/joinClassroom", plain({{"inviteCode", "KV1002"}})).code(), "2000001");
    // The code is shown to open first, so that its refusal below can be put down to the end of the
    // lesson. Status 1 and then 2 take CR1004 from its start to its end.
    ASSERT_EQ(app("user/joinClassroom", plain({{"inviteCode", "KV1004"}})).code(), "0000000");
    const std::string teacher = signIn("teacher01", "10001");
    for (int status : {1, 2}) {
        Reply r = app("course/classStatus", plain({{"courseId", "CR1004"}, {"status", status}}), teacher);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
    }
    Reply late = app("user/joinClassroom", plain({{"inviteCode", "KV1004"}}));
    EXPECT_EQ(late.code(), "2000001") << late.raw;
    // The refusal must carry no token either, since a token is what opens the classroom calls.
    EXPECT_FALSE(late.biz().contains("access_token")) << late.raw;
    EXPECT_EQ(app("user/joinClassroom", plain({{"inviteCode", "KV1005"}})).code(), "0000000");
}

TEST_F(HomeworkModule, AListenersTokenOpensTheClassroomCallsOfItsLessonOnly) {
    Reply joined = app("user/joinClassroom", plain({{"inviteCode", "KV1004"}}));
    ASSERT_EQ(joined.code(), "0000000") << joined.raw;
    const std::string token = joined.biz().value("access_token", "");
    // An empty token would count as not signed in, and the refused rows below would then get
    // 1000000 in place of 2000001.
    ASSERT_FALSE(token.empty());
    const auto media = joined.biz()["agoraUId"].get<std::int64_t>();
    struct Case {
        const char* endpoint;
        json fields;
        const char* code;
    };
    // The account ends in the media id this join was given, so it can only be built at run time:
    // an id of 640001 would give 0_2_640001.
    const std::string own = "0_2_" + std::to_string(media);
    for (const auto& c : std::vector<Case>{
             {"course/queryClassroom", {{"courseId", "CR1004"}}, "0000000"},
             {"course/classStatistics", {{"courseId", "CR1004"}, {"classTime", 0}}, "0000000"},
             {"course/getdynamickey", {{"courseId", "CR1004"}, {"account", own}}, "0000000"},
             // Another lesson, or any call outside the classroom, is not the listener's.
             {"course/queryClassroom", {{"courseId", "CR1001"}}, "2000001"},
             {"user/studyInfo", json::object(), "2000001"},
             {"homework/list", json::object(), "2000001"},
         }) {
        json fields = c.fields;
        // These three calls are sent signed so that a refusal is not about the signature: the row
        // for CR1001 is signed like the one for CR1004 and still gets 2000001 because of its
        // lesson.
        if (std::string(c.endpoint) == "course/queryClassroom" || std::string(c.endpoint) == "course/getdynamickey" ||
            std::string(c.endpoint) == "course/classStatistics")
            fields["sign"] = md5(std::string(kPrefix) + kSecret);
        Reply r = app(c.endpoint, plain(fields), token);
        EXPECT_EQ(r.code(), c.code) << c.endpoint << " " << c.fields.dump() << ": " << r.raw;
    }
    // Without the token the parent is nobody.
    EXPECT_EQ(app("course/queryClassroom", plain({{"courseId", "CR1004"}, {"sign", md5(std::string(kPrefix) + kSecret)}})).code(), "1000000");
}

}  // namespace
}  // namespace sandboxtest
