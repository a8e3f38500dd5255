// The teacher's tablet asks the service to record the lesson's sound as the class starts
// and to stop at the finish: after "下课" the lesson's play info lists its voice file
// beside the files the tablet uploads.

#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

class ClassroomRecording : public ClassroomSandboxTest {};

TEST_F(ClassroomRecording, TheClassFromStartToFinishIsTheLessonsVoice) {
    auto& teacher = open("teacher01", kClassroomNotStartedLesson, true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    // Alone: the requests of a process go as its one signed-in user (two devices are the
    // two-process test's).
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.screen->joinClassSuccess(); }));

    teacher.screen->powerButton()->setPowerStatus(1);
    teacher.screen->powerButton()->action(1);
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1"}; }));
    pf::testing::runFor(2);
    EXPECT_EQ(mediaRelay_->recordingsWritten(), 0u);
    teacher.screen->powerButton()->end();
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1", "2"}; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return mediaRelay_->recordingsWritten() >= 1; }, 20));

    std::shared_ptr<kvr::AgoraPlayInfoModel> info;
    std::string failed;
    kvr::TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAgoraPlayinfoWithCourseIdStartSuccessFailure(
        std::string(kClassroomNotStartedLesson), nullptr,
        [&](const std::shared_ptr<kvr::AgoraPlayInfoModel>& model) { info = model; },
        [&](const std::string& error) { failed = error.empty() ? "failed" : error; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return info || !failed.empty(); }));
    ASSERT_TRUE(info) << failed;
    const auto audio = info->getAudioWebUrl();
    ASSERT_TRUE(audio);
    EXPECT_NE(audio->find(std::string("/static/playback/") + kClassroomNotStartedLesson + "/voice.mp4"),
              std::string::npos)
        << *audio;
}

}  // namespace
}  // namespace classroomtest
