// The classroom's lesson-time and courseware calls of the shared course client against the
// sandbox, in both of its reply forms: the models read every form the service may send.

#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/CoursewareParam.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/Clock.h"
#include "SandboxClientFixture.h"

namespace kvr::testing {
namespace {

class ClassroomReplies : public InEveryReplyForm<SandboxClientFixture> {
protected:
    void SetUp() override {
        InEveryReplyForm<SandboxClientFixture>::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(signIn("student01"));
    }

    std::shared_ptr<CourseTimeModel> classTime(const std::string& lesson) {
        std::shared_ptr<CourseTimeModel> time;
        auto failure = awaitValue(time, [&](auto deliver, auto fail) {
            ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseTimeWithCourseId(lesson, nullptr,
                                                                                                 deliver, fail);
        });
        EXPECT_FALSE(failure) << *failure;
        return time;
    }
};
KVR_IN_EVERY_REPLY_FORM(ClassroomReplies);

TEST_P(ClassroomReplies, ClassTimesOfARunningAndOfAnUpcomingLesson) {
    // Twice each: the varied form leaves fields out the first time and sends null the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Started two minutes into the lesson, eight minutes before the sandbox was seeded.
        auto running = classTime("CR1004");
        ASSERT_TRUE(running);
        ASSERT_TRUE(running->startTime());
        EXPECT_NEAR(running->startTime()->timeIntervalSince1970, pf::Clock::now() - 480, 60);
        EXPECT_FALSE(running->endTime());
        if (running->sysTime()) EXPECT_NEAR(running->sysTime()->timeIntervalSince1970, pf::Clock::now(), 60);

        auto upcoming = classTime("CR1005");
        ASSERT_TRUE(upcoming);
        EXPECT_FALSE(upcoming->startTime());
        EXPECT_FALSE(upcoming->endTime());
    }
}

TEST_P(ClassroomReplies, CoursewareWithAClassPhoto) {
    auto param = CoursewareParam::create();
    param->setCourseId("CR1004");
    param->setPageNo(1);
    param->setPageSize(10000);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::shared_ptr<CoursewareModels> set;
        auto failure = awaitValue(set, [&](auto deliver, auto fail) {
            ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseWareWithParam(param, nullptr, deliver,
                                                                                              fail);
        });
        ASSERT_FALSE(failure) << *failure;
        ASSERT_TRUE(set && set->teacher() && set->pictures());
        EXPECT_EQ(set->teacher()->imageCount(), 4);
        ASSERT_EQ(set->teacher()->coursewares().size(), 4u);
        EXPECT_EQ(set->teacher()->coursewares()[2]->imgOrder(), "2");
        ASSERT_EQ(set->pictures()->coursewares().size(), 1u);
        EXPECT_NE(set->pictures()->coursewares()[0]->original().find("photo_0.png"), std::string::npos);
    }
}

}  // namespace
}  // namespace kvr::testing
