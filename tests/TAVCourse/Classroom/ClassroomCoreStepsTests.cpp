// What the classroom tells members who come after it (the microphone state, an assistant's
// visibility) and how the tablet board counts them, the recorder ending with the screen and
// a parent's leave report when the application ends, against the sandbox.

#include <tuple>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

// Hears the state commands that reach one account.
class ClassroomCoreProbe : public kvr::LessonCommandDelegate {
public:
    void msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status, std::uint64_t firstJoin) override {
        visibility.emplace_back(status, firstJoin);
    }
    void msgRecieveMicroPhoneStatusIsOnAndUserType(bool on, std::uint64_t role) override {
        microphone.emplace_back(on, role);
    }
    bool heardMicrophoneOf(std::uint64_t role) const {
        for (auto& [on, r] : microphone)
            if (r == role) return true;
        return false;
    }
    bool heardVisibility(std::uint64_t status, std::uint64_t firstJoin) const {
        for (auto& v : visibility)
            if (v == std::make_tuple(status, firstJoin)) return true;
        return false;
    }
    std::vector<std::tuple<std::uint64_t, std::uint64_t>> visibility;
    std::vector<std::tuple<bool, std::uint64_t>> microphone;
};

class ClassroomCoreSteps : public ClassroomSandboxTest {
protected:
    // Takes over the receive side of the side's session (the screen's own handler no
    // longer hears these commands).
    std::shared_ptr<ClassroomCoreProbe> listen(ClassroomSide& side) {
        auto probe = std::make_shared<ClassroomCoreProbe>();
        auto commands = kvr::LessonCommandSession::attach(side.session);
        commands->setDelegate(probe);
        listeners_.push_back(commands);
        return probe;
    }
    static std::size_t classroomCoreReports(std::uint64_t id) {
        std::size_t rows = 0;
        for (auto& row : kvr::LogService::getLocalLogWithLevel(0))
            if (row->reportId() == id) ++rows;
        return rows;
    }
    std::vector<std::shared_ptr<kvr::LessonCommandSession>> listeners_;
};

TEST_F(ClassroomCoreSteps, MembersArrivingLaterHearTheMicrophoneAndTheAssistantsVisibility) {
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto atTeacher = listen(teacher);

    // A visible assistant tells everyone at its entry (first-join flag 0) and mutes itself.
    auto& assistant = open("assistant01", "CR1004", true);
    auto pad = std::dynamic_pointer_cast<kvr::CourseViewController>(assistant.screen);
    ASSERT_TRUE(pad);
    pad->setAssistantOnline(true);
    ASSERT_TRUE(reaches(assistant, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] { return atTeacher->heardVisibility(0, 0); }));
    EXPECT_TRUE(pf::testing::runUntil([&] { return atTeacher->heardMicrophoneOf(3); }));

    // A phone student joins later: the teacher and the assistant greet it (the assistant's
    // flag 1, so no second "entered" tip), and the phone tells each member its own state.
    auto& student = open("student01", "CR1004", false);
    // Listened to once the screen has its own command side and before it joins.
    ASSERT_TRUE(pf::testing::runUntil([&] { return student.screen->stage() >= Stage::SignallingLogin; }));
    ASSERT_LT(student.screen->stage(), Stage::SignallingChannel);
    auto atStudent = listen(student);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return atStudent->heardMicrophoneOf(1) && atStudent->heardMicrophoneOf(3) && atStudent->heardVisibility(0, 1);
    }));
    EXPECT_FALSE(atStudent->heardVisibility(0, 0));
    ASSERT_TRUE(pf::testing::runUntil([&] { return atTeacher->heardMicrophoneOf(4); }));
    for (auto& [on, role] : atTeacher->microphone) {
        if (role == 4) {
            EXPECT_TRUE(on);
        }
    }
    // The teacher was there first: the student's own arrival does not make it say more
    // than its greeting.
    std::size_t fromTeacher = 0;
    for (auto& m : atStudent->microphone) fromTeacher += std::get<1>(m) == 1;
    EXPECT_EQ(fromTeacher, 1u);

    // The teacher's board counts every member for its quiz totals, the newcomer included.
    ASSERT_TRUE(pf::testing::runUntil([&] { return hasMember(*teacher.screen, "40001_4_640001"); }));
    EXPECT_EQ(teacher.screen->courseWareView()->userDictionary().size(), teacher.screen->allUsers().size());
}

TEST_F(ClassroomCoreSteps, TheTeachersRecordingEndsWithTheScreen) {
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto recorder = teacher.screen->playbackManager();
    ASSERT_TRUE(recorder);
    recorder->startRecordWithSysStartTimeSysCurTime(pf::Date::now(), pf::Date::now());
    ASSERT_TRUE(recorder->isStart());
    teacher.screen->close();
    EXPECT_FALSE(recorder->isStart());
    EXPECT_EQ(uploads_, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(ClassroomCoreSteps, AParentsLeaveIsReportedWhenTheApplicationEnds) {
    auto& parent = open("student01", "CR1004", false, 10000, 2);
    ASSERT_TRUE(reaches(parent, Stage::Entered));
    ASSERT_EQ(classroomCoreReports(kvr::CourseViewControllerCore::kReportParentLeft), 0u);
    pf::NotificationCenter::defaultCenter().postNotificationName(
        kvr::CourseViewControllerCore::kApplicationWillTerminateNotice);
    EXPECT_EQ(classroomCoreReports(kvr::CourseViewControllerCore::kReportParentLeft), 1u);
}

}  // namespace
}  // namespace classroomtest
