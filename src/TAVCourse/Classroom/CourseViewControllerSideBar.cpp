// The tablet's left column: the side bar with the role's rows, the class-state button and
// the clock label, what the rows do, and how the participant rows follow the members.
#include "TAVCourse/Classroom/CourseViewController.h"

#include <algorithm>
#include <cstdlib>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "DataTransfer/AgoreKitHandler.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SidebarItem.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace kvr {

namespace {

constexpr ui::Float kCourseSideBarTopSpace = 20;
constexpr ui::Float kCourseSideBarButtonGap = 40;
constexpr ui::Float kCourseSideBarClockGap = 10;
// The assistant's own row and its visibility switch in the assistant's and parent's list.
constexpr long kCourseSideBarAssistantRow = 2;
constexpr long kCourseSideBarVisibilityRow = 3;
// Counted from 0 in the teacher's list of initLeftItem(): exit 0, student 1, assistant 2, own
// microphone 3, camera 4, chat 5. Moving a row there means changing this number too.
constexpr long kCourseSideBarCameraRow = 4;

std::int64_t courseSideBarRoleOf(const std::shared_ptr<ParticipantModel>& member) {
    // The role arrives as text and is read as a decimal number: "2" gives 2. A null member, or
    // text that does not start with a number, gives 0.
    return member ? std::strtol(member->getURole().c_str(), nullptr, 10) : 0;
}

}  // namespace

std::shared_ptr<SidebarViewController> CourseViewController::sidebar() {
    // Created on first request and kept. Methods that must not bring a side bar into being, such
    // as layoutLeftColumn(), test sidebar_ itself instead.
    if (!sidebar_) sidebar_ = SidebarViewController::create();
    return sidebar_;
}

ui::Float CourseViewController::sideBarHeightForRole(std::int64_t role) {
    // Roles other than teacher and student, the parent and the assistant among them, get the
    // column that is 32 points taller.
    return role == kRoleTeacher || role == kRoleStudent ? 569 : 601;
}

void CourseViewController::initLeftItem() {
    // The role picks one of three row lists, and the order inside each list is a contract: the row
    // constants above and the index lookups further down address rows by position.
    const std::int64_t role = viewerRole();
    std::weak_ptr<CourseViewController> weak = sharedAs<CourseViewController>();
    // Each action holds the screen weakly and does nothing once it is closed.
    auto act = [weak](void (*body)(CourseViewController&, bool)) -> SidebarItem::Action {
        // body is a plain function pointer, so the lambdas handed to act() cannot capture
        // anything. They get the screen as an argument, and the weak pointer held here keeps the
        // items from owning the screen that owns them.
        return [weak, body](bool selected) {
            auto self = weak.lock();
            if (self && !self->isClosed()) body(*self, selected);
        };
    };
    auto image = [](const char* name) { return BaseHelper::themeImageWithImageName(name); };
    auto person = [](SidebarItem::Avatar avatar, std::string desc, SidebarItem::Action action) {
        return SidebarItem::initWithAvatarImageAndDescAndAction(std::move(avatar), std::move(desc), std::move(action));
    };
    auto tool = [](std::shared_ptr<ui::Image> normal, std::shared_ptr<ui::Image> selected, SidebarItem::Action action) {
        return SidebarItem::initWithNomalImageAndSelectedImageAndAction(std::move(normal), std::move(selected),
                                                                        std::move(action));
    };
    auto none = [](bool) {};
    auto exitRow = person(image("exist"), "退出", act([](CourseViewController& s, bool) { s.tabBarClickBack(); }));
    // Both microphone actions name the role they serve, and ownMicroPhoneSwitch() drops the tap
    // when the viewer has another role. The same action can therefore sit on the other person's
    // row, where it does nothing.
    auto studentMic = act([](CourseViewController& s, bool muted) { s.ownMicroPhoneSwitch(kRoleStudent, muted); });
    auto teacherMic = act([](CourseViewController& s, bool muted) { s.ownMicroPhoneSwitch(kRoleTeacher, muted); });
    auto chat = tool(image("chat"), image("chat"), act([](CourseViewController& s, bool) { s.chatToolAction(); }));

    std::vector<std::shared_ptr<SidebarItem>> items;
    if (role == kRoleTeacher) {
        // Six rows. Row 1 is the student and row 3 the teacher's own, so of the two microphone
        // rows only row 3 reacts for a teacher.
        items = {exitRow,
                 person({}, "学生未加入", studentMic),
                 person({}, "辅导员", none),
                 person({}, "", teacherMic),
                 tool(image("teacher_pickUpHeadNormal"), image("teacher_pickUpHeadSelected"),
                      act([](CourseViewController& s, bool on) { s.teacherCameraSwitch(on); })),
                 chat};
    } else if (role == kRoleStudent) {
        // Five rows, with no camera row. The student's own row is again number 3, and row 1 stands
        // for the teacher.
        items = {exitRow, person({}, "老师未加入", teacherMic), person({}, "辅导员", none),
                 person({}, "", studentMic), chat};
    } else {
        // Shared by the assistant and the parent. Rows 2 and 3 are the microphone and the
        // visibility switch, whose methods return at once unless the viewer is the assistant, so
        // for a parent they have no effect. The teacher's row comes last, at 5.
        items = {exitRow,
                 person({}, "学生未加入", none),
                 tool(nullptr, nullptr, act([](CourseViewController& s, bool) { s.assistantMicroPhoneSwitch(); })),
                 tool(image("invisibility"), image("online"),
                      act([](CourseViewController& s, bool) { s.assistantVisibilitySwitch(); })),
                 chat,
                 person({}, "老师未加入", none)};
    }
    auto bar = sidebar();
    addChildViewController(bar);
    leftContainer_->addSubview(bar->view());
    bar->setItems(std::move(items));

    // The core's class-state button is made here, in the column, once.
    powerButton_ = CoursePowerButton::create();
    powerButton_->setDelegate(std::static_pointer_cast<CoursePowerButtonDelegate>(sharedAs<CourseViewController>()));
    powerButton_->setRoomId(roomId_);
    powerButton_->setOneForOne(true);
    leftContainer_->addSubview(powerButton_);

    timeLabel_ = ui::Label::create();
    timeLabel_->setText("00:00");
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    timeLabel_->setFont(ui::Font::systemFontOfSize(14));
    timeLabel_->setTextColor(ui::Color::fromHex("96B05D"));
    leftContainer_->addSubview(timeLabel_);
}

// Stacks the three parts from the top with a running y. For a teacher the bar covers 20 to 589 and
// the button starts at 629 (20 + 569 + 40); for an assistant it starts at 661. The clock follows
// 10 points below the button, or takes the button's place when there is none.
void CourseViewController::layoutLeftColumn() {
    if (!leftContainer_ || !sidebar_) return;
    const ui::Float width = leftContainer_->bounds().size.width;
    ui::Float y = kCourseSideBarTopSpace;
    const ui::Float barHeight = sideBarHeightForRole(viewerRole());
    sidebar_->view()->setFrame({0, y, width, barHeight});
    y += barHeight + kCourseSideBarButtonGap;
    if (powerButton_) {
        const ui::Float h = powerButton_->powerButtonHeight();
        powerButton_->setFrame({0, y, width, h});
        y += h + kCourseSideBarClockGap;
    }
    // The 1000 is just a generous height to measure in. The label keeps the full column width and
    // takes only the measured height.
    if (timeLabel_) timeLabel_->setFrame({0, y, width, timeLabel_->sizeThatFits({width, 1000}).height});
}

// ---- Row actions ----------------------------------------------------------------------

void CourseViewController::ownMicroPhoneSwitch(std::int64_t role, bool muted) {
    if (viewerRole() != role) return;
    showTips(muted ? "关闭麦克风" : "开启麦克风");
    // The flag means muted here, so the local sound gets it as it is and the message to the others
    // gets its opposite: true silences the microphone and sends "on" as false. Both callbacks are
    // null, so a failed send does not undo the local change.
    if (agoreKitHandler_) agoreKitHandler_->setSilentLocal(muted);
    if (commands_)
        commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(!muted, static_cast<std::uint64_t>(role), nullptr,
                                                                  nullptr);
}

void CourseViewController::assistantMicroPhoneSwitch() {
    if (viewerRole() != kRoleAssistant || !assistantOnline_ || !sidebar_) return;
    // The row's picture is the stored state: it is read once, then everything below is set from
    // its opposite. Reading it again after the reload would give the new value and invert the
    // calls that follow. An invisible assistant has already been turned away above.
    const bool wasSpeaking = sidebar_->getIsSpeakerAtIndex(kCourseSideBarAssistantRow);
    showTips(wasSpeaking ? "关闭麦克风" : "开启麦克风");
    sidebar_->reloadMicroPhoneWithIsSpeakerAtIndex(!wasSpeaking, kCourseSideBarAssistantRow);
    if (agoreKitHandler_) agoreKitHandler_->setSilentLocal(wasSpeaking);
    if (commands_) commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(!wasSpeaking, kRoleAssistant, nullptr, nullptr);
}

void CourseViewController::assistantVisibilitySwitch() {
    if (viewerRole() != kRoleAssistant) return;
    auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", guarded([](CourseViewControllerCore& core) {
        // guarded() hands back the core type. The cast down holds because the block was made by
        // this CourseViewController.
        auto& self = static_cast<CourseViewController&>(core);
        if (!self.commands_) return;
        // Visible now: go invisible (status 1); invisible: come back (status 0).
        const bool goInvisible = self.assistantOnline_;
        // The microphone message goes out first and does not wait for the visibility request.
        // Going invisible sends "on" as false, coming back sends it as true.
        self.commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(!goInvisible, kRoleAssistant, nullptr, nullptr);
        self.commands_->sendAssitantVisableStatusAndIsFirstJoinSuccessFail(
            goInvisible ? 1 : 0, 1, self.guarded([goInvisible](CourseViewControllerCore& c) {
                // Local state follows only when this callback runs. With the assistant online,
                // goInvisible is true: status 1 is sent, then the local sound is silenced,
                // assistantOnline_ becomes false and both rows are set to false. The failure
                // callback is null, so after a failure assistantOnline_ and the two rows stay as
                // they were.
                auto& me = static_cast<CourseViewController&>(c);
                if (me.agoreKitHandler_) me.agoreKitHandler_->setSilentLocal(goInvisible);
                me.assistantOnline_ = !goInvisible;
                if (me.sidebar_) {
                    me.sidebar_->reloadMicroPhoneWithIsSpeakerAtIndex(!goInvisible, kCourseSideBarAssistantRow);
                    me.sidebar_->reloadSelectToolImgAtIndexAndSelected(kCourseSideBarVisibilityRow, !goInvisible);
                }
            }),
            nullptr);
    }));
    // The question is worded from the state at this moment, while the confirm block reads
    // assistantOnline_ again when it is tapped.
    alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        assistantOnline_ ? "确认切换到隐身状态?" : "确认切换到在线状态?", KVRAlertButtonItem::itemWithLabel("取消"),
        {confirm});
    alertView_->show();
}

void CourseViewController::teacherCameraSwitch(bool selected) {
    // A running camera is closed by any tap, whatever the item's flag says. With the camera off, a
    // set flag opens it, and a cleared flag goes straight to the redraw below.
    if (isLocalVideoEnble_) {
        closeOwnCamera();
    } else if (selected) {
        // Without the permission the icon stays as it was; the item's flag is set, so the
        // next tap only clears it.
        if (!openOwnCamera()) return;
    }
    // The picture is drawn from isLocalVideoEnble_ and not from the tapped flag, so it shows what
    // the camera really does.
    if (sidebar_) sidebar_->reloadSelectToolImgAtIndexAndSelected(kCourseSideBarCameraRow, isLocalVideoEnble_);
}

void CourseViewController::chatToolAction() {
    if (contentTextView_ && !contentTextView_->isFirstResponder()) contentTextView_->becomeFirstResponder();
}

// ---- Rows as members come and go ------------------------------------------------------

long CourseViewController::searchIndexWithSpecialRoleType(std::int64_t role) {
    // The lists differ in length and order, so the lookup takes the viewer's role and the current
    // row count along with the member's role. The rows must have been set by initLeftItem() before
    // an index means anything.
    const long count = static_cast<long>(sidebar()->items().size());
    return SidebarViewController::rowIndexForMemberRoleViewerRoleCount(role, viewerRole(), count);
}

long CourseViewController::searchIndexWithSpecialModel(const std::shared_ptr<ParticipantModel>& member) {
    return searchIndexWithSpecialRoleType(courseSideBarRoleOf(member));
}

void CourseViewController::reloadLeftItemWithModelWithIsJoin(const std::shared_ptr<ParticipantModel>& member,
                                                             bool isJoin) {
    // Parents have no row in any of the three lists, so their coming and going changes nothing
    // here, accountArray_ included.
    if (!member || courseSideBarRoleOf(member) == kRoleParent) return;
    const std::string account = member->userUri().value_or("");
    if (isJoin) {
        reloadLeftItemWithModel(member);
        reloadDecsWithModel(member);
        // Each join adds an entry without looking for an earlier one. The same account joining
        // twice is listed twice, and one departure removes one of the two.
        accountArray_.push_back(account);
        return;
    }
    reloadLeftAfterLeaveWithModel(member);
    reloadDecsAfterLeaveWithModel(member);
    // The departure brings a member object of its own: match by account text.
    auto it = std::find(accountArray_.begin(), accountArray_.end(), account);
    if (it != accountArray_.end()) accountArray_.erase(it);
}

void CourseViewController::reloadLeftItemWithModel(const std::shared_ptr<ParticipantModel>& member) {
    auto bar = sidebar();
    const long row = searchIndexWithSpecialModel(member);
    // On rows other than 2 the microphone simply appears with the member. It keeps the picture
    // left by the last departure, which reloadLeftAfterLeaveWithModel() set to speaking.
    if (row != kCourseSideBarAssistantRow) {
        bar->reloadMicroPhoneVisableAtIndex(true, row);
    } else if (viewerRole() == kRoleAssistant) {
        // Row 2's microphone shows only on an assistant's own side bar, where it is its switch.
        bar->reloadMicroPhoneVisableAtIndex(true, row);
        bar->reloadMicroPhoneWithIsSpeakerAtIndex(false, row);
    }
    bar->reloadAvatarImgWithImgUrlAtIndex(member->getUAvatar(), row);
}

void CourseViewController::reloadDecsWithModel(const std::shared_ptr<ParticipantModel>& member) {
    auto bar = sidebar();
    const long row = searchIndexWithSpecialModel(member);
    const long own = SidebarViewController::ownRowIndexForViewerRoleCount(viewerRole(),
                                                                         static_cast<long>(bar->items().size()));
    // The viewer's own row is skipped, so one's own name is never written into it.
    if (row != own) bar->reloadDescWithDescAtIndex(member->getUName(), row);
}

void CourseViewController::reloadLeftAfterLeaveWithModel(const std::shared_ptr<ParticipantModel>& member) {
    auto bar = sidebar();
    const long row = searchIndexWithSpecialModel(member);
    // Other viewers see the assistant as present or not, so one call covers the departure. The
    // remaining rows, and row 2 on an assistant's own bar, lose their microphone, and it is put
    // back to speaking for the next member to arrive.
    if (viewerRole() != kRoleAssistant && row == kCourseSideBarAssistantRow) {
        bar->setAssitantVisable(false);
    } else {
        bar->reloadMicroPhoneVisableAtIndex(false, row);
        bar->reloadMicroPhoneWithIsSpeakerAtIndex(true, row);
    }
    bar->reloadMongoliaViewHiddenAtIndex(true, row);
    bar->reloadAvatarImgWithImgUrlAtIndex("", row);
}

void CourseViewController::reloadDecsAfterLeaveWithModel(const std::shared_ptr<ParticipantModel>& member) {
    const std::int64_t role = courseSideBarRoleOf(member);
    // The teacher and student texts are the ones initLeftItem() starts with, so an emptied row
    // reads like one nobody has joined yet. Roles other than assistant and teacher fall to the
    // student's text.
    const char* caption = role == kRoleAssistant ? "" : role == kRoleTeacher ? "老师未加入" : "学生未加入";
    sidebar()->reloadDescWithDescAtIndex(caption, searchIndexWithSpecialModel(member));
}

void CourseViewController::msgChannelUserJoinedAndUsers(const std::shared_ptr<ParticipantModel>& member,
                                                        const Members& users) {
    // The core goes first and the closed test comes after it, so a screen that closes during that
    // call does not touch its rows any more.
    CourseViewControllerCore::msgChannelUserJoinedAndUsers(member, users);
    if (!isClosed()) reloadLeftItemWithModelWithIsJoin(member, true);
}

void CourseViewController::msgChannelUserLeavedAndUsers(const std::shared_ptr<ParticipantModel>& member,
                                                        const Members& users) {
    CourseViewControllerCore::msgChannelUserLeavedAndUsers(member, users);
    if (!isClosed()) reloadLeftItemWithModelWithIsJoin(member, false);
}

void CourseViewController::msgLogoutReasonByReconnectFailed() {
    if (isClosed()) return;
    // Every row empties; the list keeps its entries, and every member arrives again
    // after a reconnection.
    for (const auto& account : accountArray_) {
        auto member = ParticipantModel::create();
        member->setDisplayName(account);
        // The two leave steps are called directly. Going through
        // reloadLeftItemWithModelWithIsJoin() could erase from accountArray_ while this loop is
        // walking it.
        reloadLeftAfterLeaveWithModel(member);
        reloadDecsAfterLeaveWithModel(member);
    }
    CourseViewControllerCore::msgLogoutReasonByReconnectFailed();
}

void CourseViewController::msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status, std::uint64_t model) {
    CourseViewControllerCore::msgRecieveAssitantVisableStatusAndIsFirstJoin(status, model);
    // Only 0 and 1 carry a meaning: 0 shows the assistant and 1 hides it, the same values
    // assistantVisibilitySwitch() sends. Larger numbers are ignored by the side bar.
    if (isClosed() || status > 1) return;
    sidebar()->setAssitantVisable(status == 0);
}

void CourseViewController::msgRecieveMicroPhoneStatusIsOnAndUserType(bool on, std::uint64_t role) {
    // The upper bound drops role numbers past 4 before the value becomes signed and is used to
    // look up a row.
    if (isClosed() || role > 4) return;
    sidebar()->reloadMicroPhoneWithIsSpeakerAtIndex(on, searchIndexWithSpecialRoleType(static_cast<std::int64_t>(role)));
}

}  // namespace kvr
