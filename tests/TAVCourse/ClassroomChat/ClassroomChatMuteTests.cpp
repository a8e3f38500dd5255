// Mutes sent by a teacher reach a student's classroom through the relay and go into the
// student's mute records: the member is marked, the bar greys and a line is refused; a
// lesson-wide mute adds its system line once per change. The phone's announcement button
// against the sandbox, for a user who may post notices and one who may not.

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "DataTransfer/CourseChat.h"
#include <nlohmann/json.hpp>

#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "TAVCourse/ClassroomChat/ClassroomChatSupport.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Chat/SendAnnouncementViewController_iPhone.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace classroomchattest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;
constexpr const char* kClassroomChatLesson = "CR1004";
constexpr const char* kClassroomChatStudent = "40001_4_640001";

class ClassroomChatMute : public classroomtest::ClassroomSandboxTest {
protected:
    // A teacher's tablet and a student's device in one lesson, each seeing the other.
    void enterBoth(bool studentPad) {
        teacher_ = &open("teacher01", kClassroomChatLesson, true);
        ASSERT_TRUE(reaches(*teacher_, Stage::Entered));
        // Signed in last: the records and the level are the student's.
        student_ = &open("student01", kClassroomChatLesson, studentPad);
        ASSERT_TRUE(reaches(*student_, Stage::Entered));
        ASSERT_TRUE(pf::testing::runUntil([&] {
            return hasMember(*teacher_->screen, kClassroomChatStudent) && hasMember(*student_->screen, "10001_1_610001");
        }));
        sender_ = classroomChatSender(*teacher_);
        // The teacher's screen still hears the channel.
        sender_->setDelegate(std::static_pointer_cast<kvr::LessonCommandDelegate>(teacher_->screen));
    }
    std::vector<std::int64_t> studentPhoneLineTypes() const {
        std::vector<std::int64_t> types;
        auto phone = std::dynamic_pointer_cast<kvr::CourseViewController_iPhone>(student_->screen);
        // The welcome line of the entry is not a mute line.
        for (auto& line : phone->dataSource())
            if (line->msgtype() != kvr::CourseChat::kTypeWelcome) types.push_back(line->msgtype());
        return types;
    }

    classroomtest::ClassroomSide* teacher_ = nullptr;
    classroomtest::ClassroomSide* student_ = nullptr;
    std::shared_ptr<kvr::LessonCommandSession> sender_;
};

TEST_F(ClassroomChatMute, TeachersMuteGreysTheStudentsBarAndRefusesTheLine) {
    enterBoth(false);
    auto& screen = *student_->screen;
    ASSERT_TRUE(screen.contentTextView()->isEditable());

    sender_->blockUserWithCourseIdUserId(kClassroomChatLesson, "40001_4");
    ASSERT_TRUE(pf::testing::runUntil([&] { return !screen.contentTextView()->isEditable(); }));
    EXPECT_TRUE(kvr::MessageModuleData::myselfIsBlockWithCourseId(std::string(kClassroomChatLesson)));
    EXPECT_TRUE(classroomChatMarked(screen, kClassroomChatStudent));
    EXPECT_FALSE(screen.sendButton()->isEnabled());
    EXPECT_FALSE(screen.faceKeyBoardButton()->isEnabled());

    // A line that gets into the bar anyway is refused: not sent, not in the own bubbles.
    classroomChatClearToasts();
    screen.contentTextView()->setText("我想发言");
    screen.sendMsg();
    EXPECT_EQ(classroomChatToast(), kvr::CourseChatToolViewRules::kMutedCaption);
    EXPECT_EQ(screen.chatView()->model(), nullptr);
    pf::testing::runFor(0.5);
    EXPECT_EQ(teacher_->screen->chatView()->model(), nullptr);

    // Lifted: the bar takes text again and the send button follows it.
    sender_->unblockUserWithCourseIdUserId(kClassroomChatLesson, "40001_4");
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen.contentTextView()->isEditable(); }));
    EXPECT_FALSE(classroomChatMarked(screen, kClassroomChatStudent));
    EXPECT_TRUE(screen.sendButton()->isEnabled());
    screen.contentTextView()->setText("  ");
    screen.textViewDidChange(*screen.contentTextView());
    EXPECT_FALSE(screen.sendButton()->isEnabled());
    screen.contentTextView()->setText("谢谢老师");
    screen.textViewDidChange(*screen.contentTextView());
    EXPECT_TRUE(screen.sendButton()->isEnabled());
    screen.sendMsg();
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->screen->chatView()->model() != nullptr; }));
    EXPECT_EQ(teacher_->screen->chatView()->model()->content(), "谢谢老师");
}

TEST_F(ClassroomChatMute, LessonWideMuteAddsItsLineOncePerChange) {
    enterBoth(false);
    auto& screen = *student_->screen;
    sender_->blockAllUserWithCourseIdIsBlock(kClassroomChatLesson, true);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !studentPhoneLineTypes().empty(); }));
    EXPECT_EQ(studentPhoneLineTypes(), (std::vector<std::int64_t>{kvr::CourseChat::kTypeMute}));
    auto phone = std::dynamic_pointer_cast<kvr::CourseViewController_iPhone>(student_->screen);
    EXPECT_EQ(phone->dataSource().back()->content(), "已开启安静模式");
    EXPECT_TRUE(classroomChatMarked(screen, kClassroomChatStudent));
    EXPECT_TRUE(classroomChatMarked(screen, "10001_1_610001"));
    EXPECT_FALSE(screen.contentTextView()->isEditable());

    // The same state again is no change of what was announced.
    sender_->blockAllUserWithCourseIdIsBlock(kClassroomChatLesson, true);
    pf::testing::runFor(0.5);
    EXPECT_EQ(studentPhoneLineTypes().size(), 1u);

    sender_->blockAllUserWithCourseIdIsBlock(kClassroomChatLesson, false);
    ASSERT_TRUE(pf::testing::runUntil([&] { return studentPhoneLineTypes().size() == 2; }));
    EXPECT_EQ(studentPhoneLineTypes().back(), kvr::CourseChat::kTypeUnmute);
    EXPECT_EQ(phone->dataSource().back()->content(), "已开启讨论模式");
    EXPECT_TRUE(screen.contentTextView()->isEditable());
}

TEST_F(ClassroomChatMute, TabletChatPanelGreysAndListsTheLessonWideLine) {
    enterBoth(true);
    auto tablet = std::dynamic_pointer_cast<kvr::CourseViewController>(student_->screen);
    ASSERT_TRUE(tablet);
    sender_->blockAllUserWithCourseIdIsBlock(kClassroomChatLesson, true);
    auto panel = tablet->courseChatVC();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (auto& line : panel->dataSource())
            if (line->msgtype() == kvr::CourseChat::kTypeMute) return true;
        return false;
    }));
    EXPECT_TRUE(panel->isOneForOne());
    EXPECT_FALSE(panel->contentTextView()->isEditable());
    EXPECT_FALSE(tablet->contentTextView()->isEditable());

    // A line from the channel reaches the panel as well as the bubbles.
    sender_->blockAllUserWithCourseIdIsBlock(kClassroomChatLesson, false);
    // One process holds both devices' records: the teacher sends once the lift is applied.
    ASSERT_TRUE(pf::testing::runUntil([&] { return tablet->contentTextView()->isEditable(); }));
    teacher_->screen->contentTextView()->setText("请看第二题");
    teacher_->screen->sendMsg();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return tablet->chatView()->model() && tablet->chatView()->model()->content() == "请看第二题";
    }));
    EXPECT_EQ(panel->dataSource().back()->content(), "请看第二题");
    EXPECT_TRUE(panel->contentTextView()->isEditable());
}

class ClassroomChatAnnouncement : public classroomtest::ClassroomSandboxTest {
protected:
    void setLevel(std::int64_t level) {
        if (auto user = kvr::VNTGlobal::sharedVNTGlobal()->userModel()) user->setLevel(level);
    }
};

TEST_F(ClassroomChatAnnouncement, ButtonFetchesForNonPostersAndOpensTheEditorForPosters) {
    auto& student = open("student01", kClassroomChatLesson, false);
    auto phone = std::dynamic_pointer_cast<kvr::CourseViewController_iPhone>(student.screen);
    ASSERT_TRUE(phone && phone->announceBtn());
    // Placed on the board's lower right corner.
    ASSERT_TRUE(reaches(student, Stage::Entered));
    student.window->layoutIfNeeded();
    const ui::Rect board = phone->courseWareView()->bounds();
    const ui::Rect button = phone->announceBtn()->frame();
    EXPECT_EQ(button.size.width, 44);
    EXPECT_NEAR(button.origin.x + 44, board.size.width - 5, 0.5);
    EXPECT_NEAR(button.origin.y + 44, board.size.height - 5, 0.5);

    auto tapAnnouncement = [&] {
        phone->announceBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_TRUE(phone->announceBtnClicked());
        return pf::testing::runUntil([&] { return !phone->announceBtnClicked(); });
    };
    // A non-poster's tap fetches the lesson's notice.
    setLevel(1);
    ASSERT_TRUE(tapAnnouncement());
    EXPECT_NE(phone->announcementContent(), "");

    // What the teacher stores on the server is what the next tap fetches; an empty notice
    // is said to be none.
    auto& teacher = open("teacher01", kClassroomChatLesson, true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    for (const std::string notice : {"下课后请完成练习册第三页", ""}) {
        SCOPED_TRACE(notice);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(teacher.user);
        bool stored = false;
        kvr::ScheduleMoreModuleData::sharedScheduleMoreModuleData()->sendCourseNoticeWithCourseIdContent(
            kClassroomChatLesson, notice, nullptr, [&](std::int64_t, const nlohmann::json&) { stored = true; },
            [&](const std::string&) { stored = true; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return stored; }));
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(student.user);
        setLevel(1);
        classroomChatClearToasts();
        ASSERT_TRUE(tapAnnouncement());
        EXPECT_EQ(phone->announcementContent(), notice);
        if (notice.empty()) {
            EXPECT_EQ(classroomChatToast(), "暂无公告");
        }
    }

    // A user who may post notices gets the editor for this lesson.
    setLevel(2);
    phone->announceBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(phone->sendAnnouncementViewController_iPhone());
    EXPECT_EQ(phone->sendAnnouncementViewController_iPhone()->courseId(), kClassroomChatLesson);
    pf::testing::runFor(0.6);
    EXPECT_EQ(student.nav->topViewController(), phone->sendAnnouncementViewController_iPhone());
    EXPECT_FALSE(phone->announceBtnClicked());
}

}  // namespace
}  // namespace classroomchattest
