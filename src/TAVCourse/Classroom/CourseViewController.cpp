/*
 * Builds the tablet classroom's view tree and places it by hand: a left column, a top strip, a
 * right region with the board frame and toolbar, and a drawer that opens over that region. initUI
 * makes the tree, and viewDidLayoutSubviews then derives the main frames from the view's size, the
 * viewer's role and drawerOpen_. The drawer methods therefore change state and ask for a layout
 * instead of moving views themselves. Leaving goes through one of two confirmation dialogs, whose
 * actions call back into the screen.
 */
#include "TAVCourse/Classroom/CourseViewController.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"
#include "TAVCourse/Board/CourseWareMiniView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace kvr {

namespace {

constexpr ui::Float kCourseTabletDrawerTop = 40;
constexpr ui::Float kCourseTabletDrawerBottom = 60;
constexpr ui::Float kCourseTabletDrawerWidth = 216;
constexpr double kCourseTabletDrawerSeconds = 0.25;
constexpr ui::Float kCourseTabletCollapseWidth = 16;
constexpr ui::Float kCourseTabletCollapseHeight = 28;
// Must stay at least as large as the toolbar's height: the toolbar sits at the bottom of the same
// region, so 60 - 50 leaves 10 points between it and the board frame.
constexpr ui::Float kCourseTabletFrameBottomGap = 60;
constexpr ui::Float kCourseTabletToolHeight = 50;
constexpr ui::Float kCourseTabletPageControlWidth = 100;
constexpr ui::Float kCourseTabletPageControlBottom = 10;

// The largest 4:3 rectangle as wide as `box` allows, centred in it.
ui::Rect courseTabletFourThree(const ui::Rect& box) {
    ui::Float w = box.size.width, h = w * 3 / 4;
    // A 1000 by 600 box first gives h = 750, which is too tall, so h becomes 600 and w 800, with
    // 100 left free on both sides.
    if (h > box.size.height) {
        h = box.size.height;
        w = h * 4 / 3;
    }
    return {box.origin.x + (box.size.width - w) / 2, box.origin.y + (box.size.height - h) / 2, w, h};
}

}  // namespace

std::shared_ptr<CourseViewController> CourseViewController::initWithCourse(std::shared_ptr<MyCourseModel> course) {
    return initWithCourseAndHasCommentRoomId(std::move(course), false, "");
}

std::shared_ptr<CourseViewController> CourseViewController::initWithCourseAndHasCommentRoomId(
    std::shared_ptr<MyCourseModel> course, bool hasComment, const std::string& roomId) {
    auto screen = ui::make<CourseViewController>();
    screen->storeCourse(std::move(course), hasComment, roomId);
    return screen;
}

std::shared_ptr<CourseViewController> CourseViewController::initWithCourseAndHasComment(
    std::shared_ptr<MyCourseModel> course, bool hasComment) {
    return initWithCourseAndHasCommentRoomId(std::move(course), hasComment, "");
}

CourseViewController::~CourseViewController() { teardown(); }

// The whole tree, once; every size that depends on the role is chosen here and kept.
void CourseViewController::initUI() {
    view()->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
    // The order matters. The toolbar and main view are added to rightContainer_, which
    // initContainer makes, and the board is added to mainView_, so initMainView has to run before
    // initCourseWare.
    initContainer();
    initLeftItem();
    initChatView();
    initInputToolView();
    initToolView();
    initMainView();
    initCourseWare();
    initReadyTime();
    initEndView();
    initCommonAlertView();
    tipsLine_ = CourseViewControllerTipsLine::create(view());
}

// The gap lies between the top strip and the right region, so a teacher's region starts 18 points
// higher than that of the other roles.
ui::Float CourseViewController::boardTopGapForRole(std::int64_t role) { return role == kRoleTeacher ? 10 : 28; }

ui::Float CourseViewController::toolBarWidthForRole(std::int64_t role) {
    return role == kRoleTeacher || role == kRoleAssistant ? 862 : 355;
}

bool CourseViewController::boardEditableForRole(std::int64_t role) {
    return role == kRoleTeacher || role == kRoleAssistant;
}

void CourseViewController::initContainer() {
    auto root = view();
    const ui::Color grey = ui::Color::fromHex("f1f1f1");
    topView_ = ui::View::create();
    topView_->setBackgroundColor(grey);
    root->addSubview(topView_);
    rightContainer_ = ui::View::create();
    rightContainer_->setBackgroundColor(ui::Color::clear());
    root->addSubview(rightContainer_);
    leftContainer_ = ui::View::create();
    leftContainer_->setBackgroundColor(grey);
    root->addSubview(leftContainer_);
    // Added after the left and right containers, so the open drawer covers the board instead of
    // pushing it aside.
    otherContainer_ = ui::View::create();
    otherContainer_->setBackgroundColor(ui::Color::black().withAlpha(0.3));
    // The closed drawer is not hidden but has width 0; without clipping, a view inside it would
    // still be drawn past its edge.
    otherContainer_->setClipsToBounds(true);
    root->addSubview(otherContainer_);

    videoSessionView_ = KVRVideoSessionView::create();
    videoSessionView_->setHidden(true);
    root->addSubview(videoSessionView_);
    videoSessionView_->showKVRVideoSessionView();

    collapseBtn_ = ui::Button::create();
    collapseBtn_->setBackgroundImageForState(BaseHelper::themeImageWithImageName("collapseBtn"),
                                             ui::ControlStateNormal);
    // Visible only while the drawer is open: showOthersWithView reveals it and collapseAction
    // hides it again.
    collapseBtn_->setHidden(true);
    std::weak_ptr<CourseViewController> weak = sharedAs<CourseViewController>();
    collapseBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->collapseAction();
        },
        ui::ControlEventTouchUpInside);
    root->addSubview(collapseBtn_);
}

void CourseViewController::initToolView() {
    toolView_ = CourseTool::create();
    toolView_->setDelegate(std::static_pointer_cast<CourseToolDelegate>(sharedAs<CourseViewController>()));
    toolView_->setBackgroundColor(ui::Color::clear());
    rightContainer_->addSubview(toolView_);
}

void CourseViewController::initMainView() {
    mainView_ = ui::View::create();
    mainView_->setBackgroundColor(ui::Color::rgb255(127, 127, 127));
    mainView_->layer()->setCornerRadius(10);
    // The corner radius alone does not cut subviews; clipping makes the board and its strip follow
    // the rounded corners.
    mainView_->setClipsToBounds(true);
    rightContainer_->addSubview(mainView_);
}

void CourseViewController::initCourseWare() {
    auto self = sharedAs<CourseViewController>();
    courseWareView_ = CourseWareView::initCourseModel(courseModel_);
    courseWareView_->setDelegate(std::static_pointer_cast<CourseWareViewDelegate>(self));
    courseWareView_->setCanSendData(true);
    courseWareView_->setCanEdit(boardEditableForRole(viewerRole()));
    courseWareView_->setIsMultiCourse(true);
    mainView_->addSubview(courseWareView_);
    // The board makes its strip inside itself; the frame holds it over the board.
    for (const auto& sub : courseWareView_->subviews())
        if (auto strip = std::dynamic_pointer_cast<CourseWareMiniView>(sub)) courseWareMiniView_ = strip;
    // The move waits until the loop is over, because adding the strip to mainView_ takes it out of
    // the board's subviews, the list being walked. Added after the board, it lies on top of it.
    if (courseWareMiniView_) {
        // Its frame comes from viewDidLayoutSubviews; a resizing mask would shift it as well
        // whenever mainView_ changes size.
        courseWareMiniView_->setAutoresizingMask(ui::ViewAutoresizingNone);
        mainView_->addSubview(courseWareMiniView_);
    }
}

void CourseViewController::initCommonAlertView() { commonAlertView()->showIn(view()); }

std::shared_ptr<CourseCommonAlertView> CourseViewController::commonAlertView() {
    // Made on first use, so a caller may ask for it before initUI has reached initCommonAlertView,
    // and both get the same view.
    if (!commonAlertView_) {
        commonAlertView_ = CourseCommonAlertView::create();
        commonAlertView_->setDelegate(
            std::static_pointer_cast<CourseCommonAlertViewDelegate>(sharedAs<CourseViewController>()));
    }
    return commonAlertView_;
}

void CourseViewController::viewDidLayoutSubviews() {
    CourseViewControllerCore::viewDidLayoutSubviews();
    // topView_ is the first view initContainer makes and stands for the whole tree here.
    // mainView_, toolView_ and collapseBtn_ are used below without a check, so no layout pass may
    // run between the steps of initUI.
    if (!topView_) return;
    const std::int64_t role = viewerRole();
    const ui::Size size = view()->bounds().size;
    const ui::Float side = kColumnWidth, top = kTopHeight;

    leftContainer_->setFrame({0, 0, side, size.height});
    topView_->setFrame({side, 0, std::max<ui::Float>(0, size.width - side), top});
    const ui::Float regionTop = top + boardTopGapForRole(role);
    const ui::Rect region{side, regionTop, std::max<ui::Float>(0, size.width - side - kRightGap),
                          std::max<ui::Float>(0, size.height - regionTop)};
    rightContainer_->setFrame(region);

    // The 4:3 frame hangs from its bottom; a short region lets it reach above.
    const ui::Float frameHeight = region.size.width * 3 / 4;
    // With a region 800 wide and 700 high the frame is 600 high and starts at 700 - 60 - 600 = 40;
    // with a height of 620 it starts at -40, above the region's top.
    mainView_->setFrame(
        {0, region.size.height - kCourseTabletFrameBottomGap - frameHeight, region.size.width, frameHeight});
    // Reads the bounds set just above, so it has to follow that call. The frame is already 4:3, so
    // the board fills it; the helper matters only if the frame's ratio changes.
    if (courseWareView_) courseWareView_->setFrame(courseTabletFourThree(mainView_->bounds()));
    if (courseWareMiniView_)
        courseWareMiniView_->setFrame(
            {0, frameHeight - CourseWareMiniView::kStripHeight, region.size.width, CourseWareMiniView::kStripHeight});
    const ui::Float toolWidth = toolBarWidthForRole(role);
    // Centred even when the region is narrower than the bar: 862 in a region of 800 gives x = -31,
    // so it sticks out by 31 on both sides.
    toolView_->setFrame({(region.size.width - toolWidth) / 2, region.size.height - kCourseTabletToolHeight, toolWidth,
                         kCourseTabletToolHeight});

    const ui::Float drawerHeight =
        std::max<ui::Float>(0, size.height - top - kCourseTabletDrawerTop - kCourseTabletDrawerBottom);
    otherContainer_->setFrame(
        {side, top + kCourseTabletDrawerTop, drawerOpen_ ? kCourseTabletDrawerWidth : 0, drawerHeight});
    // While the drawer is opening, oldVCView_ is already set but not yet inside it; the completion
    // in showOthersWithView sizes it then.
    if (oldVCView_ && oldVCView_->superview() == otherContainer_) oldVCView_->setFrame(otherContainer_->bounds());
    const ui::Rect drawer = otherContainer_->frame();
    // The button hangs on the drawer's right edge and moves with it. An extra height of 28, the
    // button's own height, centres it on the drawer; 128 puts it 50 points higher.
    collapseBtn_->setFrame({drawer.origin.x + drawer.size.width,
                            drawer.origin.y + drawer.size.height / 2 - collapseExtraHeight_ / 2,
                            kCourseTabletCollapseWidth, kCourseTabletCollapseHeight});
    layoutLeftColumn();
}

void CourseViewController::showOthersWithView(const std::shared_ptr<ui::View>& shown) {
    if (!otherContainer_ || !shown) return;
    // The previous view goes at once, while the new one is added only when the animation ends, so
    // the drawer slides open empty.
    if (oldVCView_) oldVCView_->removeFromSuperview();
    oldVCView_ = shown;
    std::weak_ptr<CourseViewController> weak = sharedAs<CourseViewController>();
    ui::View::animateWithDurationAnimationsCompletion(
        kCourseTabletDrawerSeconds,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->drawerOpen_ = true;
            self->collapseBtn_->setHidden(false);
            self->view()->setNeedsLayout();
            // Forces the layout pass inside the animation block, so that the change of width from
            // 0 to 216 is animated. With setNeedsLayout alone the frames would change later,
            // outside the block.
            self->view()->layoutIfNeeded();
        },
        [weak, shown](bool) {
            // collapseAction may also run during the animation. It clears both oldVCView_ and
            // drawerOpen_, so the check below keeps the view out of a closed drawer.
            auto self = weak.lock();
            // A later call took the drawer over: its own completion adds its view.
            if (!self || self->oldVCView_ != shown || !self->drawerOpen_) return;
            // The drawer's left edge lies against the left column, so only the right corners are
            // rounded.
            UIViewCategory::setRectCornerByRoundingCornersAndCornerRadii(
                *self->otherContainer_, ui::RectCornerTopRight | ui::RectCornerBottomRight, {5, 5});
            self->otherContainer_->addSubview(shown);
            // The layout pass of the animation ran before this view was in the drawer and skipped
            // it, so it gets its first size here.
            shown->setFrame(self->otherContainer_->bounds());
        });
}

// Harmless when the drawer is already closed. It starts no animation: the width falls to 0 in the
// next layout pass. An opening still under way finds its view dropped and adds nothing.
void CourseViewController::collapseAction() {
    if (oldVCView_) oldVCView_->removeFromSuperview();
    oldVCView_.reset();
    drawerOpen_ = false;
    if (collapseBtn_) collapseBtn_->setHidden(true);
    view()->setNeedsLayout();
}

// Takes effect in the next layout pass, where half of this height is subtracted from the drawer's
// middle to give the button's top.
void CourseViewController::refreshCollapseBtnContraintWithExtraHeight(double height) {
    collapseExtraHeight_ = height;
    view()->setNeedsLayout();
}

void CourseViewController::showLeader() {
    // The empty callbacks below leave leaderView_ set, so once a guide has been shown, further
    // calls stop here.
    if (leaderView_) return;
    const std::int64_t role = viewerRole();
    LeaderItem item;
    std::string key;
    if (role == kRoleStudent) {
        item = {"leader/leader_icon_camera_student", 376, 650, 390, 116};
        key = "kStudentCourseLeader";
    } else if (role == kRoleTeacher) {
        item = {"leader/leader_icon_camera_teacher", 16, 488, 484, 82};
        key = "kTeacherCourseLeader";
    } else {
        // Assistants and other roles have no guide; leaderView_ stays null for them.
        return;
    }
    leaderView_ = LeaderView::initWithKeyAndDataSource(key, {LeaderStep{item}});
    leaderView_->setShowCloseBtn(false);
    leaderView_->showAndCloseBlock([](bool) {}, [] {});
}

void CourseViewController::initPageControl(const std::shared_ptr<ui::View>& indicator) {
    if (!rightContainer_ || !indicator) return;
    rightContainer_->addSubview(indicator);
    const ui::Rect region = rightContainer_->bounds();
    // The indicator keeps its own height, so it must be sized before this call. A height of 20 in
    // a region 800 by 700 gives x = 350 and y = 670.
    const ui::Float height = indicator->frame().size.height;
    indicator->setFrame({(region.size.width - kCourseTabletPageControlWidth) / 2,
                         region.size.height - kCourseTabletPageControlBottom - height, kCourseTabletPageControlWidth,
                         height});
    // viewDidLayoutSubviews does not place the indicator; the frame is worked out once from the
    // region's present bounds, and this mask keeps it centred and at the bottom when the region is
    // resized.
    indicator->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                                   ui::ViewAutoresizingFlexibleTopMargin);
}

void CourseViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    CourseViewControllerCore::didRotateFromInterfaceOrientation(from);
    if (courseWareView_) courseWareView_->reloadData();
}

void CourseViewController::showTips(const std::string& text) {
    if (tipsLine_) tipsLine_->showTips(text);
}

// ---- Leaving ----------------------------------------------------------------------------

void CourseViewController::closeWithEnd() {
    // Cancelling has no action and leaves the class as it is. Confirming takes the same route as
    // the common alert's time-to-close callback.
    alertView_ = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("确定退出教室并下课？"), "下课时间已过，确定下课后该节课将结束，不能再次进入教室",
        KVRAlertButtonItem::itemWithLabel("取消"),
        {KVRAlertButtonItem::itemWithLabelAction("确定", guarded([](CourseViewControllerCore& self) {
             static_cast<CourseViewController&>(self).courseEndedAlertViewIsTimeToClose();
         }))});
    alertView_->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alertView_->show();
}

void CourseViewController::closeWithClean() {
    // The chat is dismissed before the question is asked, so it stays dismissed even if the user
    // cancels.
    courseChatVC()->dismiss();
    // The role changes only the wording; the confirm action is the same for everyone.
    const std::string text = viewerIs(1) ? "退出后将清空所有手写笔迹数据，确定退出教室？" : "确定退出教室？";
    // close() does not run inside the button's handler but 0.05 seconds later, so the handler has
    // returned before the screen starts to go. The delayed block is wrapped by guarded once more,
    // as it runs on its own after the outer one has ended.
    auto leave = guarded([](CourseViewControllerCore& self) {
        NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
            nullptr, static_cast<CourseViewController&>(self).guarded([](CourseViewControllerCore& me) { me.close(); }),
            0.05);
    });
    fullAlertView_ = KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
        text, KVRFullAlertViewItem::initWithTextAndAction("取消", nullptr),
        {KVRFullAlertViewItem::initWithTextAndColorAndAction("确定", ThemeColorHelper::currentThemeColor(), leave)});
    fullAlertView_->show();
}

}  // namespace kvr
