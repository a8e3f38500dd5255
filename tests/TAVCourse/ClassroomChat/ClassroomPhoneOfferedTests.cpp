// The phone classroom's operations that no step calls: the test lines on their 1 s timer
// (counted, worded, stopped, never sent), the announcement shown in the strip, the mute
// question about a chat line's sender, and the swipe that turns nothing.

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/ClassroomChat/ClassroomChatSupport.h"
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace classroomchattest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;
constexpr const char* kPhoneOfferedLesson = "CR1004";
constexpr const char* kPhoneOfferedTeacher = "10001_1_610001";

class ClassroomPhoneOffered : public classroomtest::ClassroomSandboxTest {
protected:
    // A teacher's tablet and a student's phone in one lesson; the student signed in last.
    void enterBoth() {
        teacher_ = &open("teacher01", kPhoneOfferedLesson, true);
        ASSERT_TRUE(reaches(*teacher_, Stage::Entered));
        student_ = &open("student01", kPhoneOfferedLesson, false);
        ASSERT_TRUE(reaches(*student_, Stage::Entered));
        ASSERT_TRUE(pf::testing::runUntil([&] { return hasMember(*student_->screen, kPhoneOfferedTeacher); }));
        phone_ = std::dynamic_pointer_cast<kvr::CourseViewController_iPhone>(student_->screen);
        ASSERT_TRUE(phone_);
    }
    classroomtest::ClassroomSide* teacher_ = nullptr;
    classroomtest::ClassroomSide* student_ = nullptr;
    std::shared_ptr<kvr::CourseViewController_iPhone> phone_;
};

// On the virtual clock, with a screen of its own: nothing else runs timers here.
TEST(ClassroomPhoneTestLines, CountOnTheClockStopAndNeverLeave) {
    pf::testing::VirtualClockScope clock;
    auto user = kvr::UserModel::create();
    user->setUid("40001");
    user->setRole(4);
    auto before = kvr::VNTGlobal::sharedVNTGlobal()->userModel();
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    // Whatever would post a line to the lesson channel is watched.
    int posted = 0;
    auto handler = kvr::CourseChatHandler::shareCourseChatHandler();
    handler->setPoster([&](const std::shared_ptr<kvr::CourseChat>&, kvr::CourseChatHandler::Posted done) {
        ++posted;
        if (done) done(false);
    });
    auto screen = kvr::CourseViewController_iPhone::initWithCourseAndHasComment(kvr::MyCourseModel::create(), false);

    screen->startSendMsgTimer();
    ASSERT_TRUE(screen->sendMsgTimer());
    pf::testing::runFor(0.5);
    EXPECT_EQ(screen->sendMsgCount(), 0);
    pf::testing::runFor(3);
    EXPECT_EQ(screen->sendMsgCount(), 3);
    // A second start replaces the timer: still one firing a second.
    screen->startSendMsgTimer();
    pf::testing::runFor(2);
    EXPECT_EQ(screen->sendMsgCount(), 5);

    // One firing's line: the typed kind from the signed-in user, with the running count.
    auto line = screen->sendTestMsg();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->content(), "测试IM消息[6]");
    EXPECT_EQ(line->msgtype(), kvr::CourseChat::kTypeText);
    EXPECT_EQ(line->userid(), "40001");

    screen->stopSendMsgTimer();
    EXPECT_FALSE(screen->sendMsgTimer());
    pf::testing::runFor(3);
    EXPECT_EQ(screen->sendMsgCount(), 6);
    screen->stopSendMsgTimer();  // twice is harmless
    EXPECT_EQ(posted, 0) << "nothing goes out";
    EXPECT_TRUE(screen->dataSource().empty());

    // A screen that goes takes its running timer with it.
    screen->startSendMsgTimer();
    std::weak_ptr<pf::Timer> timer = screen->sendMsgTimer();
    screen.reset();
    pf::testing::runFor(2);
    auto left = timer.lock();
    EXPECT_TRUE(!left || !left->isValid());
    handler->setPoster({});
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(before);
}

TEST_F(ClassroomPhoneOffered, AnAnnouncementShowsInTheStripAndASwipeTurnsNothing) {
    enterBoth();
    auto chat = kvr::CourseChatHandler::initCourseChatWithTypeAndContent(kvr::CourseChat::kTypeAnnouncement,
                                                                        "明天的课改到下午三点");
    phone_->announcementRecieved(chat);
    EXPECT_EQ(phone_->announcementView_iPhone()->content(), "明天的课改到下午三点");
    phone_->announcementRecieved(nullptr);
    EXPECT_EQ(phone_->announcementView_iPhone()->content(), "明天的课改到下午三点");

    const auto page = phone_->courseWareView()->board()->pageId();
    auto swipe = ui::SwipeGestureRecognizer::create();
    swipe->setDirection(1);
    phone_->handleSwipeGesture(*swipe);
    pf::testing::runFor(1);
    EXPECT_EQ(phone_->courseWareView()->board()->pageId(), page);
}

TEST_F(ClassroomPhoneOffered, TheMuteQuestionNamesTheSenderAndMarksOnlyHere) {
    enterBoth();
    auto user = kvr::VNTGlobal::sharedVNTGlobal()->userModel();
    // Lines from the teacher and from the user, into the screen's own list.
    auto fromTeacher = kvr::CourseChat::create();
    fromTeacher->setUserid("10001");
    fromTeacher->setRole(1);
    fromTeacher->setMsgtype(kvr::CourseChat::kTypeText);
    fromTeacher->setContent("大家好");
    phone_->insertChatMessage(fromTeacher);
    auto own = kvr::CourseChatHandler::shareCourseChatHandler()->sendMessageWithContent("老师好");
    phone_->insertChatMessage(own);
    const long teacherRow = static_cast<long>(phone_->dataSource().size()) - 2;
    const auto row = [](long r) { return ui::IndexPath::indexPathForRowInSection(r, 0); };

    // Without the level that allows muting, no question at all.
    user->setLevel(1);
    EXPECT_FALSE(phone_->showAlertViewForBlockUserWithIndexPath(row(teacherRow)));

    user->setLevel(2);
    EXPECT_FALSE(phone_->showAlertViewForBlockUserWithIndexPath(row(teacherRow + 1))) << "the user's own line";
    EXPECT_FALSE(phone_->showAlertViewForBlockUserWithIndexPath(row(999)));
    EXPECT_FALSE(phone_->showAlertViewForBlockUserWithIndexPath(row(-1)));

    std::vector<std::shared_ptr<kvr::BlockUserNotificationModel>> posted;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        kvr::MessageModuleData::kBlockUserNotification, [&](const pf::Notification& n) {
            if (auto m = n.objectAs<std::shared_ptr<kvr::BlockUserNotificationModel>>()) posted.push_back(m);
        });
    auto alert = phone_->showAlertViewForBlockUserWithIndexPath(row(teacherRow));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->lblMsg()->text().rfind("确定禁言: ", 0), 0u) << alert->lblMsg()->text();
    const auto items = alert->kvrAlertButtonItems();
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items)
        if (item && item->label() == "确定") item->action()();
    alert->dismiss();
    EXPECT_TRUE(classroomChatMarked(*phone_, kPhoneOfferedTeacher));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0]->block());
    EXPECT_FALSE(posted[0]->forAll());
    EXPECT_EQ(posted[0]->uidArray(), std::vector<std::string>{"10001_1"});

    // Asked again, the question is the unmute.
    auto again = phone_->showAlertViewForBlockUserWithIndexPath(row(teacherRow));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lblMsg()->text().rfind("确定解除禁言: ", 0), 0u) << again->lblMsg()->text();
    again->dismiss();
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace classroomchattest
