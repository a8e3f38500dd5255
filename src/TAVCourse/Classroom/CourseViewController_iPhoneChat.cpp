// The phone's own chat lines, its member list and the announcement button on the board.
#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Members/CourseMemberLesson.h"
#include "TAVCourse/Members/CourseMemberViewController_iPhone.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"
#include "TAVCourse/Classroom/SideToolViewController.h"

namespace kvr {

namespace {

constexpr const char* kCourseViewControllerPhoneNoticeKey = "LevelForBlockIMMsgAndSendNotice";
constexpr double kCourseViewControllerPhoneAnnounceSide = 44;
constexpr double kCourseViewControllerPhoneAnnounceInset = 5;
constexpr double kCourseViewControllerPhoneTestMsgSeconds = 1;
// The side tool column's chat item.
constexpr long kCourseViewControllerPhoneChatItem = 4;

// The level is looked up on each call and not kept, so two calls in one flow can give different
// answers.
bool courseViewControllerPhoneMayPost() {
    return UserLevelHelper::isCanDoWithFunctionName(kCourseViewControllerPhoneNoticeKey);
}

// The types that earn a row in the phone's list; insertChatMessage drops a line of another type.
bool courseViewControllerPhoneListed(std::int64_t type) {
    return type == CourseChat::kTypeText || type == CourseChat::kTypeMute || type == CourseChat::kTypeUnmute ||
           type == CourseChat::kTypeWelcome;
}

}  // namespace

// Walks the member list and returns the first record that matches in both uid and role, so the
// same uid under another role is not taken for the sender. Returns null when nobody in the list
// fits.
std::shared_ptr<ParticipantModel> CourseViewController_iPhone::senderOfLine(const CourseChat& chat) const {
    for (const auto& member : allUsers_) {
        const auto& d = member ? member->displayModel() : nullptr;
        if (d && d->uid().value_or("") == chat.userid() && d->role() == chat.role()) return member;
    }
    return nullptr;
}

void CourseViewController_iPhone::insertChatMessage(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    // The search through the members is spared when the line already carries both avatar and name.
    // With no matching member, applySenderRecord is handed null.
    if (!chat->imageurl() || !chat->displayName()) {
        // Name and avatar come from the member record, none from the line.
        auto sender = senderOfLine(*chat);
        CourseChatViewController::applySenderRecord(*chat, sender.get());
    }
    // Tested after the sender details are filled in, so the caller's line object is completed even
    // when it gets no row.
    if (!courseViewControllerPhoneListed(chat->msgtype())) return;
    // Trims before adding, so through this method the list holds at most one line more than
    // kMaxChatLines. With a limit of N, a list of N + 1 loses its oldest line, and the push brings
    // it back to N + 1.
    if (dataSource_.size() > kMaxChatLines)
        dataSource_.erase(dataSource_.begin(), dataSource_.end() - static_cast<long>(kMaxChatLines));
    dataSource_.push_back(chat);
}

// Built on first use and then reused, so the member list keeps its state between showings.
std::shared_ptr<CourseMemberViewController_iPhone> CourseViewController_iPhone::memberVC() {
    if (!memberVC_) {
        memberVC_ = CourseMemberViewController_iPhone::create();
        memberVC_->setCourseId(courseId());
        CourseMemberLesson lesson;
        // This screen owns the member controller, which is given the lesson; a strong reference in
        // the lesson's callback would tie the two into a cycle.
        std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
        // The session is fetched at the moment of use, so the member list gets the current one, or
        // null once the screen is gone.
        lesson.commands = [weak]() -> std::shared_ptr<LessonCommandSession> {
            auto self = weak.lock();
            return self ? self->lessonCommands() : nullptr;
        };
        memberVC_->setLesson(lesson);
    }
    return memberVC_;
}

// System lines pass the same type filter and trimming as ordinary chat lines.
void CourseViewController_iPhone::chatInsertSystemLine(const std::shared_ptr<CourseChat>& chat) {
    insertChatMessage(chat);
}

// Creates the member controller if it does not exist yet. The flag has no influence here.
void CourseViewController_iPhone::chatReloadMembers(bool) { memberVC()->reloadWithData(allUsers_); }

void CourseViewController_iPhone::chatInputWillHide() {
    if (sideToolViewController_)
        sideToolViewController_->reloadDataWithSelectedAtIndex(false, kCourseViewControllerPhoneChatItem);
}

// ---- Announcement ------------------------------------------------------------------

void CourseViewController_iPhone::initAnnounceBtn() {
    // The button is a subview of the board, so the board must exist first. A second call leaves
    // the existing button alone instead of stacking another.
    if (announceBtn_ || !courseWareView_) return;
    announceBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    announceBtn_->setImageForState(BaseHelper::themeImageWithImageName("announcement"), ui::ControlStateNormal);
    announceBtn_->addTargetActionForControlEvents(
        guarded([](CourseViewControllerCore& self, ui::Control&) {
            // The downcast holds because the action is registered by this class on its own
            // instance.
            static_cast<CourseViewController_iPhone&>(self).announceBtnAction();
        }),
        ui::ControlEventTouchUpInside);
    // Left on, the autoresizing mask would produce constraints of its own that conflict with the
    // ones below.
    announceBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
    courseWareView_->addSubview(announceBtn_);
    // The button must already be a subview, since anchors of two views can be tied only within one
    // hierarchy. Negative constants move it inward from the right and bottom edges: on a board 320
    // wide it spans x 271 to 315.
    ui::LayoutConstraint::activateConstraints({
        announceBtn_->rightAnchor().constraintEqualToAnchorConstant(courseWareView_->rightAnchor(),
                                                                    -kCourseViewControllerPhoneAnnounceInset),
        announceBtn_->bottomAnchor().constraintEqualToAnchorConstant(courseWareView_->bottomAnchor(),
                                                                     -kCourseViewControllerPhoneAnnounceInset),
        announceBtn_->widthAnchor().constraintEqualToConstant(kCourseViewControllerPhoneAnnounceSide),
        announceBtn_->heightAnchor().constraintEqualToConstant(kCourseViewControllerPhoneAnnounceSide),
    });
}

// One button with two uses: a user whose level does not allow posting gets the current
// announcement, and one who may post gets the editor.
void CourseViewController_iPhone::announceBtnAction() {
    if (!courseViewControllerPhoneMayPost()) {
        // Raised before the request, so the reply knows that a tap is waiting for an answer.
        announceBtnClicked_ = true;
        requestAnnouncementData();
        return;
    }
    // Writing needs a joined classroom; the reading path above does not ask for one.
    if (!joinClassSuccess()) {
        BaseHelper::showProgressHudWithText("教室连接失败，暂不能发公告");
        return;
    }
    auto editor = SendAnnouncementViewController_iPhone::create();
    editor->setCourseId(courseId());
    editor->setDelegate(sharedAs<SendAnnouncementViewController_iPhoneDelegate>());
    sendAnnouncementViewController_iPhone_ = editor;
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(editor, true);
}

// Serves both the reader's tap and the silent refresh; announceBtnClicked_ is what tells them
// apart when the reply arrives. The callbacks hold the screen weakly, so a late reply does nothing
// once it is gone.
void CourseViewController_iPhone::requestAnnouncementData() {
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseNoticeWithCourseId(
        courseId(), nullptr,
        [weak](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            std::string content;
            // A reply that is no object, or whose content is absent or not a string, leaves the
            // text empty and counts as no announcement.
            if (reply.is_object())
                if (auto it = reply.find("content"); it != reply.end() && it->is_string()) content = it->get<std::string>();
            // Stored even when empty, so an announcement that has been withdrawn does not linger
            // here.
            self->announcementContent_ = content;
            // Asked again now: the level may have changed since the tap.
            const bool tapped = self->announceBtnClicked_ && !courseViewControllerPhoneMayPost();
            // The tap is used up by this reply. A refresh that follows finds the flag down and
            // updates without animation or message.
            if (tapped) self->announceBtnClicked_ = false;
            // An empty announcement is reported just to someone who tapped; a refresh stays quiet.
            if (content.empty()) {
                if (tapped) BaseHelper::showProgressHudWithText("暂无公告");
                return;
            }
            if (self->announcementView_iPhone_) self->announcementView_iPhone_->setContentWithAnimate(content, tapped);
        },
        [weak](const std::string& text) {
            // The lock is merely a test that the screen still exists, so no error pops up over
            // another one.
            if (weak.lock()) BaseHelper::showProgressHudWithText(text);
        });
}

// Leaves announceBtnClicked_ as it is, so without a waiting tap the new text is set without
// animation.
void CourseViewController_iPhone::refreshAnnounceContent() { requestAnnouncementData(); }

// ---- Offered, not called by any step ------------------------------------------------

void CourseViewController_iPhone::startSendMsgTimer() {
    // Ends a timer from an earlier start, so that two never send side by side.
    stopSendMsgTimer();
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    // Repeats each second until stopSendMsgTimer runs. The weak capture keeps the timer from
    // holding the screen alive.
    sendMsgTimer_ = pf::Timer::scheduledTimerWithTimeInterval(kCourseViewControllerPhoneTestMsgSeconds, true,
                                                              [weak](pf::Timer&) {
                                                                  if (auto self = weak.lock()) self->sendTestMsg();
                                                              });
}

std::shared_ptr<CourseChat> CourseViewController_iPhone::sendTestMsg() {
    // Raised before it is used, so a count of 4 sends 测试IM消息[5]. Stopping the timer does not reset
    // it, and the numbering goes on after a restart.
    ++sendMsgCount_;
    return CourseChatHandler::shareCourseChatHandler()->sendMessageWithContent("测试IM消息[" +
                                                                               std::to_string(sendMsgCount_) + "]");
}

void CourseViewController_iPhone::stopSendMsgTimer() {
    // Invalidated before the reference is dropped, so the stop does not depend on this being the
    // timer's last owner.
    if (sendMsgTimer_) sendMsgTimer_->invalidate();
    sendMsgTimer_.reset();
}

// Text pushed over the chat goes straight to the view, without a request and without animation.
// Nothing happens before the view exists.
void CourseViewController_iPhone::announcementRecieved(const std::shared_ptr<CourseChat>& chat) {
    if (chat && announcementView_iPhone_) announcementView_iPhone_->setContentWithAnimate(chat->content(), false);
}

// Asks for confirmation before muting or unmuting the sender of a chat row, and returns the alert
// it shows. Null means that nobody was asked: no right to mute, a row outside the list, a sender
// no longer among the members, or the user's own line.
std::shared_ptr<KVRAlertView> CourseViewController_iPhone::showAlertViewForBlockUserWithIndexPath(
    const ui::IndexPath& indexPath) {
    // Only a user whose level allows muting may be asked, as in the member list.
    if (!CourseMemberLesson::mayMute() || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= dataSource_.size())
        return nullptr;
    const auto& chat = dataSource_[static_cast<std::size_t>(indexPath.row)];
    auto sender = chat ? senderOfLine(*chat) : nullptr;
    if (!sender) return nullptr;
    const std::string identity = CourseMemberLesson::identityOf(*sender);
    auto me = user();
    // Keeps users from muting themselves, and needs an identity because the notification addresses
    // its target by it.
    if (identity.empty() || (me && identity == me->getUserId())) return nullptr;
    // displayModel can be used without a null check because senderOfLine only returns members that
    // have one.
    const std::string name = sender->displayModel()->name().value_or("");
    // The member and identity are captured by value, since rows can be trimmed from dataSource_
    // while the alert is open.
    auto ok = KVRAlertButtonItem::itemWithLabelAction("确定", [sender, identity] {
        // The record is flipped first and the notification then reads the new state: an unblocked
        // member becomes blocked and setBlock receives true.
        sender->setIsBlocked(!sender->isBlocked());
        auto change = BlockUserNotificationModel::create();
        change->setBlock(sender->isBlocked());
        change->setUidArray({identity});
        CourseMemberLesson::postNotification(change);
    });
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        (sender->isBlocked() ? "确定解除禁言: " : "确定禁言: ") + name, KVRAlertButtonItem::itemWithLabel("取消"), {ok});
    if (alert) alert->show();
    return alert;
}

}  // namespace kvr
