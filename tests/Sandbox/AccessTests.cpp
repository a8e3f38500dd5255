// Who may make a call: lessons answer their own student, teacher and counsellor (and the
// student's parent, as a watcher) only, and each lesson call to the role that makes it in
// class.

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class LessonAccess : public SandboxTest {
protected:
    // Adds the MD5 of kPrefix followed by kSecret as the sign field. The lesson fields do not
    // enter the digest, so one sign fits any lesson. The argument is taken by value, which leaves
    // a shared object such as lesson unsigned for the rows that use it without a sign.
    static json withSign(json fields) {
        fields["sign"] = md5(std::string(kPrefix) + kSecret);
        return fields;
    }
};

// Runs a table of calls, trying each row's refused callers and then its allowed ones with
// identical fields. The allowed caller's success shows that the fields were valid, so the refusals
// before it were about who was asking.
TEST_F(LessonAccess, EachLessonCallAnswersOnlyThoseWhoMayMakeIt) {
    struct Caller {
        const char* name;
        std::string token;
    };
    // Each caller signs in once and the table keeps pointers to these locals, so they have to be
    // declared before the cases and outlive them.
    const Caller student{"attending student", signIn("student01", "40001")};
    const Caller stranger{"other student", signInOtherStudent()};
    const Caller teacher{"its teacher", signIn("teacher01", "10001")};
    const Caller otherTeacher{"other teacher", signIn("multi01", "10002")};
    const Caller assistant{"its counsellor", signIn("assistant01", "30001")};

    const json lesson = {{"courseId", "CR1004"}};
    // Merges the extra fields into a copy of the lesson; a key present in both takes the extra
    // value.
    auto with = [&](json extra) {
        json fields = lesson;
        fields.update(extra);
        return fields;
    };
    struct Case {
        const char* endpoint;
        json fields;
        // A role in neither list is simply not checked for that call. In the course/classtime row,
        // for example, the teacher is in neither.
        std::vector<const Caller*> allowed;
        std::vector<const Caller*> refused;
    };
    const std::vector<Case> cases = {
        {"course/coursewares", withSign(with({{"pageNo", 1}, {"pageSize", 10000}})), {&student, &teacher, &assistant},
         {&stranger, &otherTeacher}},
        {"course/classtime", withSign(lesson), {&student, &assistant}, {&stranger, &otherTeacher}},
        {"course/meetingNotice", withSign(lesson), {&student}, {&stranger, &otherTeacher}},
        {"course/downloadVideo", {{"courseId", "CR1001"}}, {&student}, {&stranger, &otherTeacher}},
        {"course/getPlayInfo", {{"courseId", "CR1001"}}, {&student}, {&stranger}},
        {"course/classStatistics", withSign(with({{"startTime", "1"}, {"endTime", "0"}, {"classTime", 0}})),
         {&student}, {&stranger, &otherTeacher}},
        {"course/classStatus", with({{"status", 1}}), {&teacher}, {&student, &stranger, &assistant, &otherTeacher}},
        {"course/sendMeetingNotice", with({{"content", "x"}}), {&teacher}, {&student, &stranger, &otherTeacher}},
        {"course/disableSendMsg", with({{"type", 1}}), {&teacher, &assistant}, {&student, &stranger, &otherTeacher}},
        {"course/postTest", with({{"testOrder", 1}}), {&teacher}, {&student, &stranger, &otherTeacher}},
        {"course/reportTest", with({{"testOrder", 1}}), {&teacher}, {&student, &stranger, &otherTeacher}},
        {"course/sync", with({{"picUrl", "https://files.example/p.jpg"}}), {&teacher, &assistant},
         {&student, &stranger, &otherTeacher}},
        {"course/syncPlaybackUrl", with({{"courseDataUrl", json::array()}}), {&teacher},
         {&student, &stranger, &assistant}},
        {"course/postEvaluate", with({{"exp", 1}, {"evaluate", "这节课讲得很清楚，例题也很有帮助，谢谢"}}), {&student, &teacher},
         {&assistant, &stranger}},
        {"upload/video", with({{"status", 1}}), {&teacher}, {&student, &otherTeacher}},
        {"course/adminAll", {{"pageNo", 1}, {"pageSize", 20}}, {&assistant}, {&student, &stranger, &teacher}},
    };
    for (const auto& c : cases) {
        for (const Caller* caller : c.refused) {
            SCOPED_TRACE(std::string(c.endpoint) + " by " + caller->name);
            Reply r = app(c.endpoint, plain(c.fields), caller->token);
            // The code alone would not show that nothing leaked, so the data must be null too. An
            // absent bizData also reads as null here.
            EXPECT_EQ(r.code(), "2000001") << r.raw;
            EXPECT_TRUE(r.body["bizData"].is_null()) << r.raw;
        }
        // These calls come last because some of them, such as course/classStatus, ask for a change
        // to the lesson, and the refusals should be seen before it.
        for (const Caller* caller : c.allowed) {
            SCOPED_TRACE(std::string(c.endpoint) + " by " + caller->name);
            EXPECT_EQ(app(c.endpoint, plain(c.fields), caller->token).code(), "0000000");
        }
    }
}

// Sends each call twice, as the child's parent and as another parent. The second is refused in
// every row, so a success for the first comes from the tie to this student and not from the parent
// role.
TEST_F(LessonAccess, AParentFollowsTheirChildsLessonsAsAMemberOnly) {
    const std::string parent = signIn("parent01", "20001");
    // The multi01 account has several roles and the uid picks one: 20002 is used as a parent here,
    // while 10002 stands for the other teacher in the test above.
    const std::string otherParent = signIn("multi01", "20002");
    const json lesson = {{"courseId", "CR1004"}};
    struct Case {
        const char* endpoint;
        json fields;
        // True for the three rows that read the lesson, false for the three that act on it.
        bool parentAllowed;
    };
    const Case cases[] = {
        {"course/queryClassroom", withSign(lesson), true},
        {"course/coursewares", withSign({{"courseId", "CR1004"}, {"pageNo", 1}, {"pageSize", 10}}), true},
        {"course/classtime", withSign(lesson), true},
        {"course/classStatus", {{"courseId", "CR1004"}, {"status", 1}}, false},
        {"course/disableSendMsg", {{"courseId", "CR1004"}, {"type", 1}}, false},
        {"course/postEvaluate", {{"courseId", "CR1004"}, {"exp", 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        EXPECT_EQ(app(c.endpoint, plain(c.fields), parent).code(), c.parentAllowed ? "0000000" : "2000001");
        EXPECT_EQ(app(c.endpoint, plain(c.fields), otherParent).code(), "2000001");
    }
}

TEST_F(LessonAccess, AStrangerCannotTellAnotherLessonFromAMissingOne) {
    const std::string stranger = signInOtherStudent();
    Reply other = app("course/classtime", plain(withSign({{"courseId", "CR1004"}})), stranger);
    Reply missing = app("course/classtime", plain(withSign({{"courseId", "CR9999"}})), stranger);
    // The two replies are compared with each other, not with a fixed code, because what matters is
    // that they match. A different message would be enough to reveal that CR1004 exists.
    EXPECT_EQ(other.code(), missing.code());
    EXPECT_EQ(other.msg(), missing.msg());
}

TEST_F(LessonAccess, AStudentSeesOnlyTheirOwnPackages) {
    Reply mine = app("course/all", plain({{"pageNo", 1}, {"pageSize", 20}}), signInOtherStudent());
    // Success has to be established first: a null items value also counts as empty, so a failed
    // call could otherwise pass the next check.
    ASSERT_EQ(mine.code(), "0000000") << mine.raw;
    EXPECT_TRUE(mine.biz()["items"].empty());
}

}  // namespace
}  // namespace sandboxtest
