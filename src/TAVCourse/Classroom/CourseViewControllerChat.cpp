// The tablet's chat panel and member list: made on first use, one-to-one, and kept in
// step with the members and the mutes.
#include "BaseDatas/Module/MessageModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Members/CourseMemberLesson.h"
#include "TAVCourse/Members/CourseMemberViewController.h"
#include "TAVCourse/Classroom/CourseViewController.h"

namespace kvr {

namespace {

// The panels reach this classroom's command session, not the application's.
CourseMemberLesson courseViewControllerChatLesson(const std::weak_ptr<CourseViewController>& screen) {
    CourseMemberLesson lesson;
    lesson.commands = [screen]() -> std::shared_ptr<LessonCommandSession> {
        auto self = screen.lock();
        return self ? self->lessonCommands() : nullptr;
    };
    return lesson;
}

}  // namespace

std::shared_ptr<CourseChatViewController> CourseViewController::courseChatVC() {
    if (!courseChatVC_) {
        courseChatVC_ = CourseChatViewController::create();
        courseChatVC_->setDelegate(sharedAs<CourseChatViewControllerDelegate>());
        courseChatVC_->setCourseId(courseId());
        courseChatVC_->setIsOneForOne(true);
        courseChatVC_->setLesson(courseViewControllerChatLesson(sharedAs<CourseViewController>()));
        courseChatVC_->setAllUsers(allUsers_);
    }
    return courseChatVC_;
}

std::shared_ptr<CourseMemberViewController> CourseViewController::courseMemberVC() {
    if (!courseMemberVC_) {
        courseMemberVC_ = CourseMemberViewController::create();
        courseMemberVC_->setCourseId(courseId());
        courseMemberVC_->setIsOneForOne(true);
        courseMemberVC_->setLesson(courseViewControllerChatLesson(sharedAs<CourseViewController>()));
    }
    return courseMemberVC_;
}

void CourseViewController::requestAnnouncement() { courseChatVC()->requestAnnouncementData(); }

void CourseViewController::hasNewChatMessage(const std::shared_ptr<CourseChat>&) {}

void CourseViewController::chatInsertSystemLine(const std::shared_ptr<CourseChat>& chat) {
    courseChatVC()->insertChatMessage(chat);
}

void CourseViewController::chatReloadMembers(bool forAllChange) {
    if (forAllChange)
        courseChatVC()->reloadUsersBlockAll(allUsers_, MessageModuleData::isBlockUserWithCourseId(courseId()));
    else
        courseChatVC()->setAllUsers(allUsers_);
    courseMemberVC()->reloadWithData(allUsers_);
}

void CourseViewController::chatDidReceive(const std::shared_ptr<CourseChat>& chat) {
    courseChatVC()->recieveMessageWithContent(chat);
}

}  // namespace kvr
