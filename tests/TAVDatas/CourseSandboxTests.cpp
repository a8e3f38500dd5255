// The course client end to end against the loopback sandbox: the sample student's
// lessons, packages (and their local table), classroom entry, play information and a
// rating, each through the client's own parse steps.

#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/Clock.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

using nlohmann::json;

class CourseSandbox : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(signIn("student01"));
        client_ = TAVScheduleModuleData::sharedTAVScheduleModuleData();
    }

    std::shared_ptr<TAVScheduleModuleData> client_;
};

using CourseSandboxInEveryReplyForm = InEveryReplyForm<CourseSandbox>;
KVR_IN_EVERY_REPLY_FORM(CourseSandboxInEveryReplyForm);

TEST_P(CourseSandboxInEveryReplyForm, StudentsWeekLessonsPackagesAndEntry) {
    auto params = PullParams::create();
    params->setPageNo(1);
    params->setPageSize(10);
    TAVScheduleModuleData::CourseList lessons;
    auto failure = awaitValue(lessons, [&](auto deliver, auto fail) {
        client_->requestRecentCourseListParamsStartSuccessFailure(params, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    ASSERT_FALSE(lessons.empty());
    EXPECT_EQ(lessons[0]->courseId(), "CR1004");  // the lesson in progress comes first
    ASSERT_TRUE(lessons[0]->startTime() && lessons[0]->endTime());
    // Started ten minutes before the sandbox was seeded, for an hour; in seconds or in
    // milliseconds the reply means the same moments.
    EXPECT_NEAR(lessons[0]->startTime()->timeIntervalSince1970, pf::Clock::now() - 600, 60);
    EXPECT_NEAR(lessons[0]->endTime()->timeIntervalSince1970 - lessons[0]->startTime()->timeIntervalSince1970, 3600, 1);
    EXPECT_EQ(lessons[0]->status(), 2);

    params->setPageSize(20);
    TAVScheduleModuleData::SketchList sketches;
    failure = awaitValue(sketches, [&](auto deliver, auto fail) {
        client_->requestAllSketchListWithParamStartSuccessFailure(params, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_EQ(sketches.size(), 2u);
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 2u);

    // A signed classroom query and fresh keys for the lesson in progress.
    std::int64_t status = -1;
    failure = await([&](auto ok, auto fail) {
        client_->requestTAVRoomIDWithWithCourseIdStartSuccessFailure("CR1004", nullptr,
                                                                     [&status, ok](const json&, std::int64_t s) {
                                                                         status = s;
                                                                         ok();
                                                                     },
                                                                     fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_TRUE(TAVScheduleModuleData::isCanComeCourseWithTAVCourseStatus(status));
    auto keyParam = DynamicKeyParam::create();
    keyParam->setAgoraUId(640001);
    keyParam->setCourseId("CR1004");
    std::shared_ptr<DynamicKeyModel> keys;
    failure = awaitValue(keys, [&](auto deliver, auto fail) {
        client_->requestAgoraDynamicKeyStartSuccessFailure(keyParam, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_FALSE(keys->channelKey().value_or("").empty());
}

TEST_F(CourseSandbox, RecordedLessonAndRating) {
    std::shared_ptr<AgoraPlayInfoModel> info;
    auto failure = awaitValue(info, [&](auto deliver, auto fail) {
        client_->requestAgoraPlayinfoWithCourseIdStartSuccessFailure("CR1001", nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_TRUE(info->getAudioWebUrl());
    EXPECT_TRUE(info->getCoverUrl());
    for (std::size_t i = 1; i < info->courseDataUrlList().size(); ++i)
        EXPECT_LE(info->courseDataUrlList()[i - 1]->pageId(), info->courseDataUrlList()[i]->pageId());

    bool uploaded = false;
    failure = awaitValue(uploaded, [&](auto deliver, auto fail) {
        client_->isUploadedPlaybackFilesWithCourseIdSuccessFailure("CR1001", deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_TRUE(uploaded);

    auto rating = EvaluateParam::create();
    rating->setCourseId("CR1002");
    rating->setTargetUid("10001");
    rating->setExp(1);
    rating->setEvaluate("讲得清楚");
    failure = await([&](auto ok, auto fail) {
        client_->commitEvaluateWithContentStartSuccessFailure(rating, nullptr, [ok](const json&) { ok(); }, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    std::shared_ptr<StudentEvaluateModel> back;
    failure = awaitValue(back, [&](auto deliver, auto fail) {
        client_->requestStudentEvaluateWithCourseIdStartSuccessFailure("CR1002", nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_EQ(back->exp(), 1);
    EXPECT_TRUE(back->ts());
}

}  // namespace
}  // namespace kvr::testing
