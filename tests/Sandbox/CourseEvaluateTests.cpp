// The sandbox's appraisals: what the service refuses (strangers, a second appraisal, rates
// and texts out of range, another target, labels the form lacks) and the replies' forms.

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class CourseEvaluate : public SandboxTest {
protected:
    // The lesson is written last into a copy of the fields, so a courseId given by the caller is
    // overwritten and whatever is sent through here lands on CR1002.
    Reply post(json fields, const std::string& token) {
        fields["courseId"] = "CR1002";
        return app("course/postEvaluate", plain(fields), token);
    }
    // The length n counts copies of the unit, not bytes. In UTF-8, 200 copies of "好" take 600
    // bytes and still pass the limit of 200 below, so the limits are on characters. A zero or
    // negative n gives an empty string.
    static std::string repeat(const char* unit, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += unit;
        return s;
    }
};

TEST_F(CourseEvaluate, EachSideIsCheckedAsTheServiceWould) {
    const std::string student = signIn("student01", "40001");
    const std::string teacher = signIn("teacher01", "10001");
    // An item names its labels in one comma-separated string. E1 picks two, which read back as two
    // titles; E3 sends "0", and its option reads back with an empty detailItems array.
    const json items = json::array({{{"expId", "E1"}, {"detailId", "D12"}, {"labelId", "L121,L123"}},
                                    {{"expId", "E3"}, {"detailId", "D32"}, {"labelId", "0"}}});
    // The rows share one lesson and must keep this order: first the refusals over form, while
    // nothing is stored, then one stored appraisal for each side, and only then the two "again"
    // rows. A bad row stored by mistake would make the later good row of its side fail.
    const struct {
        const char* what;
        bool byTeacher;
        json fields;
        const char* msg;  // "" when stored
    } cases[] = {
        {"no rate", false, {{"exp", 0}, {"evaluate", "好"}}, "请选择评价等级"},
        {"rate 4", false, {{"exp", 4}, {"evaluate", "好"}}, "请选择评价等级"},
        {"rate as words", false, {{"exp", "good"}, {"evaluate", "好"}}, "评价等级格式错误"},
        {"blank text", false, {{"exp", 1}, {"evaluate", " \n\u3000"}}, "评价内容不能为空"},
        {"201 characters", false, {{"exp", 1}, {"evaluate", repeat("好", 201)}}, "评价内容不能超过200字"},
        {"another target", false, {{"exp", 1}, {"evaluate", "好"}, {"targetUid", "10002"}}, "评价对象错误"},
        {"teacher, 14 characters", true, {{"evaluate", " " + repeat("好", 14) + " "}}, "评价内容应在15到500字之间"},
        {"teacher, 501 characters", true, {{"evaluate", repeat("好", 501)}}, "评价内容应在15到500字之间"},
        {"unknown label", true,
         {{"evaluate", repeat("好", 15)}, {"expItems", json::array({{{"expId", "E1"}, {"detailId", "D11"}, {"labelId", "L121"}}})}},
         "评价项不存在"},
        {"unknown item", true,
         {{"evaluate", repeat("好", 15)}, {"expItems", json::array({{{"expId", "E9"}, {"detailId", "D11"}}})}},
         "评价项不存在"},
        {"items not a list", true, {{"evaluate", repeat("好", 15)}, {"expItems", "E1"}}, "评价项格式错误"},
        // 200 characters within blanks pass: the blanks do not count.
        {"student, 200 within blanks", false, {{"exp", "2"}, {"evaluate", "  " + repeat("好", 200) + "  "}}, ""},
        {"teacher, 500", true, {{"evaluate", repeat("好", 500)}, {"expItems", items}, {"targetUid", "40001"}}, ""},
        {"student again", false, {{"exp", 1}, {"evaluate", "改成好评"}}, "本节课已评价"},
        {"teacher again", true, {{"evaluate", repeat("好", 20)}}, "本节课已评价"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reply r = post(c.fields, c.byTeacher ? teacher : student);
        if (!*c.msg) {
            EXPECT_EQ(r.code(), "0000000") << r.raw;
            EXPECT_EQ(r.biz()["alert"], "评价成功");
            continue;
        }
        // A refusal is held to its exact message, while its code need only differ from success.
        EXPECT_NE(r.code(), "0000000") << r.raw;
        EXPECT_EQ(r.body.value("msg", ""), c.msg) << r.raw;
    }
    // The first appraisals stay; the teacher's labels read back by title.
    Reply r = app("course/getEvaluateByTeacher", plain({{"courseId", "CR1002"}}), teacher);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    // The student's stored row sent exp as the string "2", and it reads back as a number. The
    // refused second appraisal sent 1, so a 1 here would mean it had overwritten the first.
    EXPECT_EQ(r.biz()["receive"]["exp"], 2);
    const json sent = r.biz()["send"]["items"];
    ASSERT_EQ(sent.size(), 2u) << sent.dump();
    EXPECT_EQ(sent[0]["title"], "课堂表现");
    EXPECT_EQ(sent[0]["expItems"][1]["detailItems"], json::array({"积极提问", "需要引导"}));
    // An option group lists the option chosen.
    EXPECT_EQ(sent[1]["expItems"], json::array({{{"title", "复习错题"}, {"detailItems", json::array()}}}));
}

// A lesson's appraisal state is the viewer's side's: the student's rating for the student
// and the parent, the teacher's appraisal for the teacher and the counsellor.
TEST_F(CourseEvaluate, EachSideSeesItsOwnAppraisalInTheLessonRows) {
    const std::string student = signIn("student01", "40001");
    const std::string teacher = signIn("teacher01", "10001");
    const std::string assistant = signIn("assistant01", "30001");
    const std::string parent = signIn("parent01", "20001");
    // Returns the state in the lesson's row of the SK1001 list, after checking that courseDetail
    // gives the same viewer the same value. A lesson that is not listed records a failure and
    // returns null, which matches none of the expected numbers.
    auto stateOf = [&](const std::string& token, const char* courseId) -> json {
        Reply r = app("course/detailList", plain({{"sketchId", "SK1001"}}), token);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        for (const auto& lesson : r.biz()["items"])
            if (lesson.value("courseId", "") == courseId) {
                Reply one = app("course/courseDetail",
                                plain({{"courseId", courseId}, {"sign", md5(std::string(kPrefix) + kSecret)}}), token);
                EXPECT_EQ(one.biz()["evaluateStatus"], lesson["evaluateStatus"]) << one.raw;
                return lesson["evaluateStatus"];
            }
        ADD_FAILURE() << "no " << courseId << " in " << r.raw;
        return nullptr;
    };
    // The student rated CR1001 only.
    EXPECT_EQ(stateOf(student, "CR1001"), 1);
    EXPECT_EQ(stateOf(parent, "CR1001"), 1);
    EXPECT_EQ(stateOf(teacher, "CR1001"), 0);
    EXPECT_EQ(stateOf(assistant, "CR1001"), 0);

    // The teacher goes first so that each side is seen to change alone: the counsellor's view
    // turns to 1 with the teacher's while the student and the parent still read 0.
    ASSERT_EQ(post({{"evaluate", repeat("好", 20)}}, teacher).code(), "0000000");
    for (const std::string* token : {&teacher, &assistant}) EXPECT_EQ(stateOf(*token, "CR1002"), 1);
    for (const std::string* token : {&student, &parent}) EXPECT_EQ(stateOf(*token, "CR1002"), 0);
    // A rate of 3 tells the two kinds of state apart: the student's side shows the rate itself,
    // while the teacher's side stays at 1 for an appraisal made. A rate of 1 would look the same
    // on both.
    ASSERT_EQ(post({{"exp", 3}, {"evaluate", "还要多练习"}}, student).code(), "0000000");
    for (const std::string* token : {&student, &parent}) EXPECT_EQ(stateOf(*token, "CR1002"), 3);
    EXPECT_EQ(stateOf(teacher, "CR1002"), 1);
}

TEST_F(CourseEvaluate, OnlyTheLessonsStudentAndTeacherAppraiseAndMembersRead) {
    const std::string assistant = signIn("assistant01", "30001");
    const std::string parent = signIn("parent01", "20001");
    const std::string stranger = signIn("multi01", "10002");
    // The fields hold both a valid rate and a text of 20 characters, within the limits of either
    // side, so the refusal is about who is asking and not about the form.
    for (const std::string* token : {&assistant, &parent, &stranger})
        EXPECT_EQ(post({{"exp", 1}, {"evaluate", repeat("好", 20)}}, *token).code(), "2000001");
    for (const std::string* token : {&assistant, &parent})
        EXPECT_EQ(app("course/getEvaluateByTeacher", plain({{"courseId", "CR1001"}}), *token).code(), "0000000");
    EXPECT_EQ(app("course/getEvaluateByStudent", plain({{"courseId", "CR1001"}}), stranger).code(), "2000001");
}

}  // namespace
}  // namespace sandboxtest
