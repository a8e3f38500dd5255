// The sandbox's shared course calls: class state and times, courseware pages, the
// announcement and the lesson video record of the sample week.

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class SharedCourseSandbox : public SandboxTest {
protected:
    // This signature covers only the prefix and the secret, not the fields or a time, so it is the
    // same for every request. The fields are taken by value, and the caller's object stays
    // unsigned.
    static json signedFields(json fields) {
        fields["sign"] = md5(std::string(kPrefix) + kSecret);
        return fields;
    }
};

TEST_F(SharedCourseSandbox, TheTeacherStartsAndEndsAClass) {
    // Under the virtual clock the class lasts exactly as long as the test advances it, which lets
    // the duration below be compared without a tolerance.
    pf::testing::VirtualClockScope clock;
    const std::string teacher = signIn("teacher01", "10001");
    Reply started = app("course/classStatus", plain({{"courseId", "CR1005"}, {"status", 1}}), teacher);
    ASSERT_EQ(started.code(), "0000000") << started.raw;
    EXPECT_EQ(started.biz()["result"], true);
    pf::Clock::advance(30);  // within the fixture's token lifetime
    // Status 1 started the class and status 2 ends it. The same teacher token is used again, so
    // the 30 seconds between must stay below the lifetime of 60.
    ASSERT_EQ(app("course/classStatus", plain({{"courseId", "CR1005"}, {"status", 2}}), teacher).code(), "0000000");
    // Ended: the classroom answers "finished" and the lesson leaves the coming lessons.
    Reply room = app("course/queryClassroom", plain(signedFields({{"courseId", "CR1005"}})), teacher);
    ASSERT_EQ(room.code(), "0000000") << room.raw;
    const json status = room.biz()["status"];
    // The status may come as a number or as text, and both are accepted.
    EXPECT_TRUE(status == 4 || status == "4") << status.dump();
    // Its classroom is closed, for every member's lesson lists: the calendar's button of a
    // finished lesson opens the classroom while it is open, the replay only once it is not.
    for (const auto& [who, token] : {std::pair<const char*, std::string>{"teacher", teacher},
                                     {"student", signIn("student01", "40001")}}) {
        // Asked once with the teacher's token and once with the student's, because the teacher's
        // action has to show in the student's view as well.
        Reply detail = app("course/courseDetail", plain(signedFields({{"courseId", "CR1005"}})), token);
        ASSERT_EQ(detail.code(), "0000000") << detail.raw;
        EXPECT_EQ(detail.biz()["classroomStatus"], 0) << who;
        EXPECT_EQ(detail.biz()["status"], 4) << who;
    }
    Reply coming = app("course/stay", plain({{"pageNo", 1}, {"pageSize", 20}}), teacher);
    ASSERT_EQ(coming.code(), "0000000") << coming.raw;
    // An empty list passes too: the check is only that the finished lesson is not among the coming
    // ones.
    for (const auto& lesson : coming.biz()["items"]) EXPECT_NE(lesson["courseId"], "CR1005");

    Reply times = app("course/classtime", plain(signedFields({{"courseId", "CR1005"}})), teacher);
    ASSERT_EQ(times.code(), "0000000") << times.raw;
    // The times are in milliseconds here: the clock moved 30 seconds between start and end, so the
    // difference is 30000.
    EXPECT_EQ(times.biz()["endTime"].get<std::int64_t>() - times.biz()["startTime"].get<std::int64_t>(), 30000);
    EXPECT_TRUE(times.biz().contains("sysTime"));

    // A lesson that does not exist and a status outside the known ones are both refused. The exact
    // code is left open, and anything but success will do.
    EXPECT_NE(app("course/classStatus", plain({{"courseId", "CR9999"}, {"status", 1}}), teacher).code(), "0000000");
    EXPECT_NE(app("course/classStatus", plain({{"courseId", "CR1005"}, {"status", 7}}), teacher).code(), "0000000");
}

TEST_F(SharedCourseSandbox, CoursewarePagesAndAnnouncementOfALesson) {
    const std::string teacher = signIn("teacher01", "10001");
    const std::string student = signIn("student01", "40001");
    // The page size is far above the number of pages, so one request brings them all.
    Reply pages = app("course/coursewares",
                      plain(signedFields({{"courseId", "CR1004"}, {"pageNo", 1}, {"pageSize", 10000}})), student);
    ASSERT_EQ(pages.code(), "0000000") << pages.raw;
    EXPECT_EQ(pages.biz()["teacher"]["imageCount"], 4);
    // The order counts from zero and is text even where the page count is a number: the fourth of
    // four pages has the order "3".
    EXPECT_EQ(pages.biz()["teacher"]["coursewares"][3]["imgOrder"], "3");
    EXPECT_EQ(pages.biz()["assistant"]["coursewares"].size(), 1u);
    EXPECT_EQ(pages.biz()["pictures"]["coursewares"].size(), 1u) << "the running lesson has a class photo";

    // The student belongs to the lesson but may not write its announcement. The same call succeeds
    // with the teacher's token, so the refusal depends on who asks.
    EXPECT_NE(app("course/sendMeetingNotice", plain({{"courseId", "CR1004"}, {"content", "x"}}), student).code(),
              "0000000");
    Reply sent = app("course/sendMeetingNotice", plain({{"courseId", "CR1004"}, {"content", "先做第3题"}}), teacher);
    ASSERT_EQ(sent.code(), "0000000") << sent.raw;
    // Read back with the student's token, which shows that the teacher's text is stored for the
    // lesson and reaches its other members.
    Reply notice = app("course/meetingNotice", plain(signedFields({{"courseId", "CR1004"}})), student);
    ASSERT_EQ(notice.code(), "0000000");
    EXPECT_EQ(notice.biz()["content"], "先做第3题");

    // Type 2 needs a list of users. Without disableUsers the call is refused, and the same call
    // naming student 40001 goes through.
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
    // The same student and the same call, but a lesson without a recording: it is refused rather
    // than answered with an empty record.
    EXPECT_NE(app("course/downloadVideo", plain({{"courseId", "CR1003"}}), student).code(), "0000000");

    Reply replays = app("course/videoReplay", plain({{"sectionId", 0}}), student);
    ASSERT_EQ(replays.code(), "0000000");
    ASSERT_EQ(replays.biz()["items"].size(), 2u);
    // Reports one playback of CR1001. The list fetched before is only a copy of that moment, so it
    // is requested again to see the count.
    ASSERT_EQ(app("course/videoReplayCount", plain({{"videoId", "CR1001"}, {"playTime", 30}}), student).code(),
              "0000000");
    replays = app("course/videoReplay", plain({{"sectionId", 0}}), student);
    // Relies on CR1001 being the first of the two replays and on nothing having played it before
    // in this fresh sandbox.
    EXPECT_EQ(replays.biz()["items"][0]["playCount"], 1);
}

// The varied form: each endpoint's replies take turns between leaving optional fields out
// with times in seconds, and null fields with times in milliseconds.
class SharedCourseVariedReplies : public SharedCourseSandbox {
protected:
    // The fixture asks for this while it fills the server's options, so the form is fixed before
    // the first request is sent.
    kvr::sandbox::ReplyForm replyForm() const override { return kvr::sandbox::ReplyForm::Varied; }
};

TEST_F(SharedCourseVariedReplies, ClassTimesCoursewareAndLessonsTakeTurnsBetweenTheAllowedForms) {
    const std::string student = signIn("student01", "40001");
    // Taken once, ahead of the calls it is compared with. The tolerance of 5 seconds below covers
    // the time that passes until the replies are made.
    const std::int64_t now = serverTime();
    // The running lesson: started, not ended.
    Reply first = app("course/classtime", plain(signedFields({{"courseId", "CR1004"}})), student);
    Reply second = app("course/classtime", plain(signedFields({{"courseId", "CR1004"}})), student);
    ASSERT_EQ(first.code(), "0000000") << first.raw;
    ASSERT_EQ(second.code(), "0000000") << second.raw;
    EXPECT_FALSE(first.biz().contains("endTime")) << first.raw;
    EXPECT_FALSE(first.biz().contains("sysTime")) << first.raw;
    // The class began 8 minutes ago. With now at 1000000000 ms this reply gives about 999520 in
    // seconds, and the second reply about 999520000 in milliseconds.
    EXPECT_NEAR(first.biz()["startTime"].get<double>(), now / 1000.0 - 8 * 60, 5) << "seconds";
    EXPECT_TRUE(second.biz()["endTime"].is_null()) << second.raw;
    EXPECT_NEAR(second.biz()["sysTime"].get<double>(), now, 5000) << "milliseconds";
    EXPECT_NEAR(second.biz()["startTime"].get<double>(), now - 8 * 60 * 1000, 5000);

    // Page counts as text; the class photo without a page number, left out then null.
    for (bool nulled : {false, true}) {
        Reply pages = app("course/coursewares",
                          plain(signedFields({{"courseId", "CR1004"}, {"pageNo", 1}, {"pageSize", 10000}})), student);
        ASSERT_EQ(pages.code(), "0000000") << pages.raw;
        EXPECT_EQ(pages.biz()["teacher"]["imageCount"], "4");
        EXPECT_EQ(pages.biz()["teacher"]["coursewares"][3]["imgOrder"], "3");
        const json& photo = pages.biz()["pictures"]["coursewares"][0];
        // On the first pass the key is absent, on the second it is there with null. The photo
        // never gets a number either way.
        EXPECT_EQ(photo.contains("imgOrder"), nulled) << photo.dump();
        // The null default makes an absent key and a null value look alike, so this one line holds
        // for both passes.
        EXPECT_TRUE(photo.value("imgOrder", json()).is_null()) << photo.dump();
    }

    // Lesson lists: statuses as text, times in seconds then milliseconds.
    Reply seconds = app("course/stay", plain({{"pageNo", 1}, {"pageSize", 10}}), student);
    Reply millis = app("course/stay", plain({{"pageNo", 1}, {"pageSize", 10}}), student);
    ASSERT_EQ(seconds.code(), "0000000") << seconds.raw;
    const json& lesson = seconds.biz()["items"][0];
    EXPECT_EQ(lesson["courseId"], "CR1004");
    EXPECT_EQ(lesson["status"], "2");
    // The lesson list gives a start 10 minutes back, while classtime gave 8. The two are separate
    // times, and one must not be checked against the other.
    EXPECT_NEAR(lesson["startTime"].get<double>(), now / 1000.0 - 10 * 60, 5);
    EXPECT_NEAR(millis.biz()["items"][0]["startTime"].get<double>(), now - 10 * 60 * 1000, 5000);
}

TEST_F(SharedCourseVariedReplies, AClassNotStartedHasNoTimesAtAll) {
    const std::string teacher = signIn("teacher01", "10001");
    Reply absent = app("course/classtime", plain(signedFields({{"courseId", "CR1005"}})), teacher);
    Reply nulled = app("course/classtime", plain(signedFields({{"courseId", "CR1005"}})), teacher);
    ASSERT_EQ(absent.code(), "0000000") << absent.raw;
    // In the form that leaves fields out nothing remains, not even sysTime, yet the call still
    // succeeds with an empty object.
    EXPECT_EQ(absent.biz(), json::object());
    EXPECT_EQ(nulled.biz()["startTime"], nullptr);
    EXPECT_EQ(nulled.biz()["endTime"], nullptr);
    // Only the class times are null in the second form. The server's own time does not depend on
    // the class having started, so it stays a number.
    EXPECT_TRUE(nulled.biz()["sysTime"].is_number());
}

}  // namespace
}  // namespace sandboxtest
