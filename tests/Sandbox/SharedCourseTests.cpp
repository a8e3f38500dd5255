// The sandbox's shared course calls: class state and times, courseware pages, the
// announcement and the lesson video record of the sample week.

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class SharedCourseSandbox : public SandboxTest {
protected:
    static json signedFields(json fields) {
        fields["sign"] = md5(std::string(kPrefix) + kSecret);
        return fields;
    }
};

TEST_F(SharedCourseSandbox, TheTeacherStartsAndEndsAClass) {
    pf::testing::VirtualClockScope clock;
    const std::string teacher = signIn("teacher01", "10001");
    Reply started = app("course/classStatus", plain({{"courseId", "CR1005"}, {"status", 1}}), teacher);
    ASSERT_EQ(started.code(), "0000000") << started.raw;
    EXPECT_EQ(started.biz()["result"], true);
    pf::Clock::advance(30);  // within the fixture's token lifetime
    ASSERT_EQ(app("course/classStatus", plain({{"courseId", "CR1005"}, {"status", 2}}), teacher).code(), "0000000");

    Reply times = app("course/classtime", plain(signedFields({{"courseId", "CR1005"}})), teacher);
    ASSERT_EQ(times.code(), "0000000") << times.raw;
    EXPECT_EQ(times.biz()["endTime"].get<std::int64_t>() - times.biz()["startTime"].get<std::int64_t>(), 30000);
    EXPECT_TRUE(times.biz().contains("sysTime"));

    EXPECT_NE(app("course/classStatus", plain({{"courseId", "CR9999"}, {"status", 1}}), teacher).code(), "0000000");
    EXPECT_NE(app("course/classStatus", plain({{"courseId", "CR1005"}, {"status", 7}}), teacher).code(), "0000000");
}

TEST_F(SharedCourseSandbox, CoursewarePagesAndAnnouncementOfALesson) {
    const std::string teacher = signIn("teacher01", "10001");
    const std::string student = signIn("student01", "40001");
    Reply pages = app("course/coursewares",
                      plain(signedFields({{"courseId", "CR1004"}, {"pageNo", 1}, {"pageSize", 10000}})), student);
    ASSERT_EQ(pages.code(), "0000000") << pages.raw;
    EXPECT_EQ(pages.biz()["teacher"]["imageCount"], 4);
    EXPECT_EQ(pages.biz()["teacher"]["coursewares"][3]["imgOrder"], "3");
    EXPECT_EQ(pages.biz()["assistant"]["coursewares"].size(), 1u);
    EXPECT_EQ(pages.biz()["pictures"]["coursewares"].size(), 1u) << "the running lesson has a class photo";

    EXPECT_NE(app("course/sendMeetingNotice", plain({{"courseId", "CR1004"}, {"content", "x"}}), student).code(),
              "0000000");
    Reply sent = app("course/sendMeetingNotice", plain({{"courseId", "CR1004"}, {"content", "先做第3题"}}), teacher);
    ASSERT_EQ(sent.code(), "0000000") << sent.raw;
    Reply notice = app("course/meetingNotice", plain(signedFields({{"courseId", "CR1004"}})), student);
    ASSERT_EQ(notice.code(), "0000000");
    EXPECT_EQ(notice.biz()["content"], "先做第3题");

    EXPECT_NE(app("course/disableSendMsg", plain({{"courseId", "CR1004"}, {"type", 2}}), teacher).code(), "0000000");
    EXPECT_EQ(app("course/disableSendMsg", plain({{"courseId", "CR1004"}, {"type", 2}, {"disableUsers", "40001"}}),
                  teacher)
                  .code(),
              "0000000");
}

TEST_F(SharedCourseSandbox, OnlyRecordedLessonsHaveAVideoRecord) {
    const std::string student = signIn("student01", "40001");
    Reply recorded = app("course/downloadVideo", plain({{"courseId", "CR1001"}}), student);
    ASSERT_EQ(recorded.code(), "0000000") << recorded.raw;
    EXPECT_EQ(recorded.biz()["title"], "一元一次方程（一）");
    EXPECT_GT(recorded.biz()["size"].get<std::int64_t>(), 0);
    EXPECT_NE(app("course/downloadVideo", plain({{"courseId", "CR1003"}}), student).code(), "0000000");

    Reply replays = app("course/videoReplay", plain({{"sectionId", 0}}), student);
    ASSERT_EQ(replays.code(), "0000000");
    ASSERT_EQ(replays.biz()["items"].size(), 2u);
    ASSERT_EQ(app("course/videoReplayCount", plain({{"videoId", "CR1001"}, {"playTime", 30}}), student).code(),
              "0000000");
    replays = app("course/videoReplay", plain({{"sectionId", 0}}), student);
    EXPECT_EQ(replays.biz()["items"][0]["playCount"], 1);
}

}  // namespace
}  // namespace sandboxtest
