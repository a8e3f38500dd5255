/*
 * Builds the phone's classroom around a 4:3 board and keeps it placed as the device turns between
 * portrait and landscape. initUI() creates the views and several sets of constraints; appearing
 * asks for landscape through setFullOrNormal(), and the rotation callback, or a short delay if the
 * device is already turned, leads to setFullScreen(), which swaps the sets. Taps on the screen
 * toggle the close button and the tool column, which also hide by a timer. Delayed and stored
 * callbacks hold the screen weakly, because it may be gone when they run. isFullScreen_,
 * needRotateToVertical_ and isTopViewHide_ carry the state between these paths.
 */
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "DataTransfer/CourseChatHandler.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SideToolViewController.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

namespace {

constexpr std::int64_t kPhoneLayoutClassRunning = 2;
// The type of the message showWelcomeView() puts into the chat on the first appearance.
constexpr std::int64_t kPhoneLayoutWelcomeType = 7;
constexpr double kPhoneLayoutRotateDelay = 0.1;
constexpr double kPhoneLayoutShowChatDelay = 0.5;
constexpr double kPhoneLayoutHideToolDelay = 3;
constexpr double kPhoneLayoutHideToolFade = 0.25;
constexpr double kPhoneLayoutStripHeight = 26;
constexpr double kPhoneLayoutSideWidth = 44;
constexpr double kPhoneLayoutSideHeight = 220;
constexpr double kPhoneLayoutClosePadding = 10;
constexpr double kPhoneLayoutCloseWidth = 50;
constexpr double kPhoneLayoutCountdownHeight = 30;
constexpr double kPhoneLayoutCountdownBottom = 20;
constexpr ui::Float kPhoneLayoutPowerButtonWidth = 150;
// Counted from 0 in getSideToolDataSource(): draw 0, camera screen 1, microphone 2, own video 3,
// chat 4. The number must move with the row.
constexpr std::size_t kPhoneLayoutCameraRow = 3;

using PhoneLayoutViews = std::map<std::string, std::shared_ptr<ui::View>>;
using PhoneLayoutMetrics = std::map<std::string, double>;

// Adds to the list instead of replacing it, so one set can mix constraints from visual formats
// with ones made from anchors. Every name used in the format has to be a key in views or metrics.
void phoneLayoutAppend(std::vector<std::shared_ptr<ui::LayoutConstraint>>& list, const std::string& format,
                       const PhoneLayoutMetrics& metrics, const PhoneLayoutViews& views) {
    auto made = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(format, 0, metrics, views);
    list.insert(list.end(), made.begin(), made.end());
}

std::shared_ptr<DoodleDrawView> phoneLayoutTeacherLayer(const std::shared_ptr<CourseWareView>& board) {
    // Null both without a board and before the board has its main view. Callers have to test the
    // result, as the layer may be missing while the layout is already changing.
    if (!board || !board->drawMainView()) return nullptr;
    return board->drawMainView()->teaImageView();
}

}  // namespace

std::shared_ptr<CourseViewController_iPhone> CourseViewController_iPhone::initWithCourseAndHasComment(
    std::shared_ptr<MyCourseModel> course, bool hasComment) {
    return initWithCourseAndHasCommentRoomId(std::move(course), hasComment, "");
}

std::shared_ptr<CourseViewController_iPhone> CourseViewController_iPhone::initWithCourseAndHasCommentRoomId(
    std::shared_ptr<MyCourseModel> course, bool hasComment, const std::string& roomId) {
    auto screen = ui::make<CourseViewController_iPhone>();
    // The course is stored before the pointer is handed out, so a caller never holds a screen
    // without its data.
    screen->storeCourse(std::move(course), hasComment, roomId);
    return screen;
}

CourseViewController_iPhone::~CourseViewController_iPhone() {
    // The timer stops before the teardown, so it cannot fire into a half-dismantled screen.
    // Calling teardown() from this destructor matters as well: virtual calls made during it still
    // reach this class's overrides, which a base destructor could no longer do.
    stopSendMsgTimer();
    teardown();
}

void CourseViewController_iPhone::handleSwipeGesture(ui::SwipeGestureRecognizer& swipe) {
    // Pages are not turned by swipes on the phone: the direction is read and dropped.
    (void)swipe.direction();
}

// ---- Building ------------------------------------------------------------------------

void CourseViewController_iPhone::initUI() {
    auto root = view();
    root->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
    backgroundView_ = ui::View::create();
    backgroundView_->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
    // Hidden in portrait. setFullScreen() shows it behind the board in landscape, where the 4:3
    // board leaves the screen's sides free.
    backgroundView_->setHidden(true);
    backgroundView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(backgroundView_);

    // One board, one class-state button and the hidden video window, made for both twins.
    buildSharedViews();
    // buildSharedViews() must have made the board by now: it is used from here on without a null
    // test.
    auto board = courseWareView_;
    board->setDelegate(std::static_pointer_cast<CourseWareViewDelegate>(sharedAs<CourseViewControllerCore>()));
    // This holds only during the build, because initSideTooView() below sets it to false until the
    // draw tool is switched on.
    board->setCanEdit(true);
    board->setIsMultiCourse(true);
    board->synchData();
    board->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The board sits above the backdrop and below everything else.
    root->insertSubviewAboveSubview(board, backgroundView_);

    initAnnounceBtn();
    announcementView_iPhone_ = AnnouncementView_iPhone::create();
    announcementView_iPhone_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->insertSubviewAboveSubview(announcementView_iPhone_, board);

    // Kept for the screen's life: the 4:3 board and the backdrop over the whole screen.
    const PhoneLayoutViews views{{"_backgroundView", backgroundView_},
                                 {"_courseWareView", board},
                                 {"_announcementView_iPhone", announcementView_iPhone_}};
    // The ratio is permanent, so the other sets need to give only one dimension and the second
    // follows from it.
    Constraints fixed{board->widthAnchor().constraintEqualToAnchorMultiplier(board->heightAnchor(), 4.0 / 3.0)};
    phoneLayoutAppend(fixed, "|[_backgroundView]|", {}, views);
    phoneLayoutAppend(fixed, "V:|[_backgroundView]|", {}, views);
    root->addConstraints(fixed);

    // The portrait set is measured on the portrait width, whichever way the device is held.
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The shorter side is the portrait width even if the device is held sideways now. On 320 x 568
    // points the board becomes 240 high (320 * 3 / 4), and tableViewTop is the same 240, the
    // board's lower edge.
    const double portraitWidth = std::min(screen.size.width, screen.size.height);
    const double top = 0;
    const PhoneLayoutMetrics metrics{
        {"top", top}, {"courseWareHeight", portraitWidth * 3 / 4}, {"tableViewTop", top + portraitWidth * 3 / 4}};
    // The portrait set fixes the board's centre, top and height; the permanent ratio turns the
    // height of 240 back into the full width of 320. The strip starts at the board's foot with a
    // height of at most 0, so it takes no room in portrait.
    courseWareConstraints_ = {board->centerXAnchor().constraintEqualToAnchor(root->centerXAnchor())};
    phoneLayoutAppend(courseWareConstraints_, "V:|-top-[_courseWareView(courseWareHeight)]", metrics, views);
    phoneLayoutAppend(courseWareConstraints_, "V:|-tableViewTop-[_announcementView_iPhone(<=0)]", metrics, views);
    auto strip = announcementView_iPhone_;
    // The landscape set makes the board as tall as the root view: 320 points high gives about 427
    // wide. It says nothing about the board's horizontal place, which comes from the show-chat or
    // hide-chat set. The strip lies on the board's foot, as wide as the board and 26 high.
    courseWareConstraintsFullScreen_ = {
        board->heightAnchor().constraintEqualToAnchor(root->heightAnchor()),
        board->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        strip->centerXAnchor().constraintEqualToAnchor(board->centerXAnchor()),
        strip->widthAnchor().constraintEqualToAnchor(board->widthAnchor()),
        strip->bottomAnchor().constraintEqualToAnchor(board->bottomAnchor()),
        strip->heightAnchor().constraintEqualToConstant(kPhoneLayoutStripHeight),
    };
    // setFullScreenShowChat() swaps this set with the show-chat one, so that at most one of them
    // is installed. This one centres the board just as the portrait set does.
    courseWareConstraintsFullScreenHideChat_ = {board->centerXAnchor().constraintEqualToAnchor(root->centerXAnchor())};
    phoneLayoutAppend(courseWareConstraintsFullScreenShowChat_, "|[_courseWareView]|", {}, views);

    // The order matters from here on: the side column changes the board's edit state, and the
    // close button made by initToolView() is the reference view for the class-state button's
    // insertion at the end.
    initSideTooView();
    initToolView();
    initPowerButton();
    initCountDownView();
    placeCountdownView();
    getSideToolDataSource();
    initChatView();
    initInputToolView();
    // The floating video window lies over the board and its strip, under the controls on
    // the edges: the side column, the close button, the class-state button, the countdown
    // and the chat.
    if (videoSessionView_) root->insertSubviewAboveSubview(videoSessionView_, announcementView_iPhone_);
    if (powerButton_) root->insertSubviewAboveSubview(powerButton_, buttonClose_);
}

void CourseViewController_iPhone::initSideTooView() {
    // Students start with drawing blocked; the draw tool lifts the block.
    if (courseWareView_) courseWareView_->setCanEdit(false);
    // The column hangs at the right edge, centred vertically, 44 points wide and 220 high. It is
    // placed once, and these constraints stay through both layouts.
    auto column = sideToolViewController();
    auto side = column->view();
    side->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto root = view();
    root->addSubview(side);
    Constraints place{side->centerYAnchor().constraintEqualToAnchor(root->centerYAnchor())};
    const PhoneLayoutViews views{{"sideTooView", side}};
    phoneLayoutAppend(place, "H:[sideTooView(width)]-0-|", {{"width", kPhoneLayoutSideWidth}}, views);
    phoneLayoutAppend(place, "V:[sideTooView(height)]", {{"height", kPhoneLayoutSideHeight}}, views);
    root->addConstraints(place);
    if (viewerIs(kRoleParent)) side->setHidden(true);
    // The column's top rows would cover the own picture in the video window's bottom-right
    // corner: a student's window stands left of the column.
    else if (videoSessionView_) videoSessionView_->setShownRightInset(kPhoneLayoutSideWidth);
}

void CourseViewController_iPhone::initToolView() {
    buttonClose_ = ui::Button::create();
    buttonClose_->setImageForState(BaseHelper::themeImageWithImageName("course_tool_close"), ui::ControlStateNormal);
    buttonClose_->setImageEdgeInsets({2, 2, 2, 2});
    // The button belongs to the screen and stores this action. A strong pointer in it would form a
    // cycle, and the screen would never be destroyed.
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    buttonClose_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionClose(self->buttonClose_);
        },
        ui::ControlEventTouchUpInside);
    buttonClose_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto root = view();
    root->addSubview(buttonClose_);
    const PhoneLayoutViews views{{"_buttonClose", buttonClose_}};
    const PhoneLayoutMetrics metrics{{"padding", kPhoneLayoutClosePadding}, {"width", kPhoneLayoutCloseWidth}};
    // Only the width is given, and the height equals it: a 50 x 50 button whose top left corner is
    // at (10, 10).
    Constraints place{buttonClose_->heightAnchor().constraintEqualToAnchor(buttonClose_->widthAnchor())};
    phoneLayoutAppend(place, "|-padding-[_buttonClose(width)]", metrics, views);
    phoneLayoutAppend(place, "V:|-padding-[_buttonClose]", metrics, views);
    root->addConstraints(place);
}

void CourseViewController_iPhone::placeCountdownView() {
    auto badge = countdownView_;
    // Called on every layout pass, so it must be cheap and must not add its constraints twice.
    // placedCountdownView_ remembers the badge already handled; a new badge differs from it and is
    // placed in its turn. One that is not yet on the root view waits for a later pass, since
    // constraints need a common ancestor.
    if (!badge || !courseWareView_ || badge->superview() != view() || placedCountdownView_.lock() == badge) return;
    placedCountdownView_ = badge;
    view()->setBackgroundColor(ui::Color::whiteColor());
    badge->setTranslatesAutoresizingMaskIntoConstraints(false);
    const PhoneLayoutViews views{{"_countdownView", badge}, {"_courseWareView", courseWareView_}};
    const PhoneLayoutMetrics metrics{{"height", kPhoneLayoutCountdownHeight}, {"bottom", kPhoneLayoutCountdownBottom}};
    Constraints place;
    // The badge fills the space between the screen's left edge and the board. With a centred board
    // about 427 wide on a 568-point screen that is about 71 points.
    phoneLayoutAppend(place, "H:|-0-[_countdownView]-0-[_courseWareView]", metrics, views);
    phoneLayoutAppend(place, "V:[_countdownView(height)]-bottom-|", metrics, views);
    view()->addConstraints(place);
    // Placed during a layout pass: the next pass solves it.
    view()->setNeedsLayout();
}

std::shared_ptr<SideToolViewController> CourseViewController_iPhone::sideToolViewController() {
    // Made on first use and registered as a child controller in the same step, so it cannot be
    // added twice. Code that may run without a column tests the member directly and does not call
    // this.
    if (!sideToolViewController_) {
        sideToolViewController_ = SideToolViewController::create();
        addChildViewController(sideToolViewController_);
    }
    return sideToolViewController_;
}

void CourseViewController_iPhone::getSideToolDataSource() {
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    // Wraps an action so that it runs only while the screen is alive. Each item keeps the
    // function, and so must not own the screen that owns the item.
    auto tool = [](const char* normal, const char* selected, std::function<void(CourseViewController_iPhone&, bool)> act,
                   std::weak_ptr<CourseViewController_iPhone> screen) {
        return SidebarItem::initWithNomalImageAndSelectedImageAndAction(
            BaseHelper::themeImageWithImageName(normal), BaseHelper::themeImageWithImageName(selected),
            [screen, act](bool on) {
                if (auto self = screen.lock()) act(*self, on);
            });
    };
    std::vector<std::shared_ptr<SidebarItem>> items{
        tool("draw_normal", "draw_selected",
             [](CourseViewController_iPhone& self, bool on) {
                 if (self.courseWareView_) self.courseWareView_->setCanEdit(on);
             },
             weak),
        tool("camera_normal", "camera_selected",
             [](CourseViewController_iPhone& self, bool) { self.actionCamera(nullptr); }, weak),
        tool("microphone_normal", "microphone_selected",
             [](CourseViewController_iPhone& self, bool on) {
                 // Here the flag means speaking, so the local sound gets its opposite and the
                 // message carries it unchanged. The tablet's own microphone row uses the flag the
                 // other way round, as muted.
                 if (self.agoreKitHandler_) self.agoreKitHandler_->setSilentLocal(!on);
                 // The role is sent unsigned, so a negative one is raised to 0 first. Cast
                 // directly, -1 would become the largest 64-bit number.
                 if (self.commands_)
                     self.commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(
                         on, static_cast<std::uint64_t>(std::max<std::int64_t>(0, self.viewerRole())), nullptr,
                         nullptr);
             },
             weak),
        tool("pickUpHeadNormal", "pickUpHeadSelected",
             [](CourseViewController_iPhone& self, bool on) { self.switchOwnCamera(on); }, weak),
        tool("chat_normal", "chat_selected",
             [](CourseViewController_iPhone& self, bool) {
                 // The flag is ignored: a tap opens the keyboard if the field does not have it
                 // already, and never closes it.
                 auto input = self.contentTextView_;
                 if (input && !input->isFirstResponder()) input->becomeFirstResponder();
             },
             weak),
    };
    sideToolViewController()->setItems(std::move(items));
}

void CourseViewController_iPhone::switchOwnCamera(bool selected) {
    // A running camera is closed by any tap. With the camera off, a set flag tries to open it, and
    // a refusal leaves at once without a redraw. A cleared flag changes nothing and just reaches
    // the redraw below.
    if (isLocalVideoEnble_) {
        closeOwnCamera();
    } else if (selected && !openOwnCamera()) {
        return;
    }
    // The row shows the real state, whatever the tap made of it.
    sideToolViewController()->reloadDataWithSelectedAtIndex(isLocalVideoEnble_, kPhoneLayoutCameraRow);
}

// ---- Orientation and the two layouts ---------------------------------------------------

void CourseViewController_iPhone::setNeedRotateToVertical(bool on) { needRotateToVertical_ = on; }

void CourseViewController_iPhone::setFullOrNormal(bool full) {
    if (full) {
        // Once an orientation mask is saved, a repeated request skips this call.
        if (!savedOrientationMask_) forceOrientation();
        // Already landscape: no rotation will come to install the landscape set.
        if (!isFullScreen_ && ui::isLandscape(ui::Application::shared().statusBarOrientation())) {
            std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
            // isFullScreen_ is tested again when the delay ends, because a rotation arriving in
            // the meantime may already have installed the landscape set.
            pf::runOnMainAfter(kPhoneLayoutRotateDelay, [weak] {
                if (auto self = weak.lock(); self && !self->isFullScreen_) self->setFullScreen(true);
            });
        }
        return;
    }
    // The chat sets belong to landscape and come off before the device is handed back. The rest of
    // the swap is left to setFullScreen(false) from the rotation callback, and isFullScreen_ stays
    // true until then.
    view()->removeConstraints(courseWareConstraintsFullScreenShowChat_);
    view()->removeConstraints(courseWareConstraintsFullScreenHideChat_);
    restoreOrientation();
}

void CourseViewController_iPhone::willRotateToInterfaceOrientationDuration(ui::InterfaceOrientation orientation,
                                                                           pf::TimeInterval duration) {
    CourseViewControllerCore::willRotateToInterfaceOrientationDuration(orientation, duration);
    std::fprintf(stderr, "%s[行号:%d] UIInterfaceOrientation:%d\n", __func__, __LINE__, static_cast<int>(orientation));
    // An unknown orientation says nothing about the shape of the screen, so the current layout is
    // kept.
    if (orientation == ui::InterfaceOrientation::Unknown) return;
    const bool full = ui::isLandscape(orientation);
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    // A closed screen has left its navigation stack: its bar settings are no longer its own.
    pf::runOnMainAfter(kPhoneLayoutRotateDelay, [weak, full] {
        if (auto self = weak.lock(); self && !self->isClosed()) self->setFullScreen(full);
    });
}

void CourseViewController_iPhone::setFullScreen(bool full) {
    // Set first, so that the delayed block in setFullOrNormal() sees that the layout has been
    // taken care of and does not run it again.
    isFullScreen_ = full;
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(full, false);
    if (announceBtn_) announceBtn_->setHidden(full);
    auto root = view();
    if (full) {
        // The old set goes before the new one comes. Both fix the board's height, 240 against 320
        // in the example above, and together they could not be satisfied.
        root->removeConstraints(courseWareConstraints_);
        root->addConstraints(courseWareConstraintsFullScreen_);
        if (backgroundView_) backgroundView_->setHidden(false);
        // The wish is saved because the next call overwrites fullScreenShowChat_ with false. The
        // board first settles without the chat, and if the wish was set the chat layout follows
        // half a second later.
        const bool showChat = fullScreenShowChat_;
        setFullScreenShowChat(false);
        if (showChat) {
            std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
            pf::runOnMainAfter(kPhoneLayoutShowChatDelay, [weak] {
                if (auto self = weak.lock()) self->setFullScreenShowChat(true);
            });
        }
    } else {
        // The hide-chat set stays: it agrees with the portrait set.
        root->removeConstraints(courseWareConstraintsFullScreen_);
        // Gives the board its portrait height and top again once the landscape set is off, for the
        // same reason as above: the two must not overlap.
        root->addConstraints(courseWareConstraints_);
        if (backgroundView_) backgroundView_->setHidden(true);
    }
    // The layer may be null when the board has no drawing view yet. The constraint swap above has
    // been done all the same, so just the stroke updates are skipped.
    auto layer = phoneLayoutTeacherLayer(courseWareView_);
    // The teacher's strokes are rescaled to the board's new size on a student's device.
    if (layer && !viewerIs(kRoleTeacher)) layer->reCountPointIsHorizontal(!full);
    if (courseWareView_) courseWareView_->setIsFullScreen(!full);
    if (layer) layer->setScreenIsHorizontal(!full);
    // The reload comes after the board and the layer have been told the new orientation, so it
    // already works with it.
    if (courseWareView_) courseWareView_->reloadData();
    if (announcementView_iPhone_) announcementView_iPhone_->setIsFullScreen(full);
    root->setNeedsLayout();
}

void CourseViewController_iPhone::setFullScreenShowChat(bool show) {
    fullScreenShowChat_ = show;
    auto root = view();
    if (show) {
        // One set comes off before the other goes on, and the flag above records which one is
        // meant to be installed.
        root->removeConstraints(courseWareConstraintsFullScreenHideChat_);
        root->addConstraints(courseWareConstraintsFullScreenShowChat_);
    } else {
        root->removeConstraints(courseWareConstraintsFullScreenShowChat_);
        root->addConstraints(courseWareConstraintsFullScreenHideChat_);
    }
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The longer side is compared, so the test gives the same answer in both orientations. Other
    // screen sizes are finished here.
    if (std::max(screen.size.width, screen.size.height) != 640 || !courseWareView_) return;
    // A 640-point screen redraws the teacher's strokes for its board once the board settled.
    courseWareView_->reloadData();
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    pf::runOnMainAfter(0.2, [weak] {
        auto self = weak.lock();
        if (!self || !self->courseWareView_) return;
        // The size is read when the delay ends and not when it starts, so the strokes are fitted
        // to the board as laid out by then.
        if (auto layer = phoneLayoutTeacherLayer(self->courseWareView_))
            layer->reCountPointWithSize(self->courseWareView_->bounds().size);
    });
}

void CourseViewController_iPhone::viewDidLayoutSubviews() {
    CourseViewControllerCore::viewDidLayoutSubviews();
    // A badge made after the build gets its place on the next pass.
    placeCountdownView();
    // The board's size or the strip over its foot may have changed under the mark.
    placeConnectionLostMark();
    // The button is placed by frame and not by constraints, so each layout pass has to set it
    // again. On a 568-point width its x is 568 - 150 = 418. The lower limits keep x from going
    // negative on a narrower view and the height from falling below 20.
    if (powerButton_) {
        const ui::Rect bounds = view()->bounds();
        powerButton_->setFrame({std::max<ui::Float>(0, bounds.size.width - kPhoneLayoutPowerButtonWidth), 0,
                                kPhoneLayoutPowerButtonWidth,
                                std::max<ui::Float>(20, powerButton_->powerButtonHeight())});
    }
}

// ---- Appearance ------------------------------------------------------------------------

void CourseViewController_iPhone::viewWillAppear(bool animated) {
    CourseViewControllerCore::viewWillAppear(animated);
    // The phone listens to the keyboard only while it is shown.
    registrationKeyBoardNotice();
    // viewWillDisappear() reverses both this and the keyboard registration. The two methods must
    // stay in balance, or the next screen inherits a hidden status bar.
    ui::Application::shared().setStatusBarHidden(true);
    showWelcomeView();
}

void CourseViewController_iPhone::viewDidAppear(bool animated) {
    // The first appearance takes landscape here.
    CourseViewControllerCore::viewDidAppear(animated);
    if (isClosed()) return;
    // Landscape is asked for on the first appearance, and again after a portrait screen has
    // covered this one. In that second case isFullScreen_ may still be true, so
    // needRotateToVertical_ has to force the request. It is cleared afterwards, so a cover that
    // did not set it leaves the orientation alone.
    if (!isFullScreen_ || needRotateToVertical_) setFullOrNormal(true);
    needRotateToVertical_ = false;
}

void CourseViewController_iPhone::viewWillDisappear(bool animated) {
    CourseViewControllerCore::viewWillDisappear(animated);
    // Taken off before the screen is covered, so another screen's keyboard does not move this
    // one's views.
    removeKeyBoardNotice();
    ui::Application::shared().setStatusBarHidden(false);
    // Covered by a portrait screen (camera, appraisal): hand the device back meanwhile.
    if (isFullScreen_ && needRotateToVertical_) setFullOrNormal(false);
}

void CourseViewController_iPhone::showWelcomeView() {
    if (viewerIs(kRoleTeacher)) return;
    // Counts appearances and goes on just for the first, so returning from a covering screen does
    // not insert the message again. A teacher leaves above and is not counted.
    if (++visitNum_ != 1) return;
    insertChatMessage(CourseChatHandler::chatFromUserTypeContent(user(), kPhoneLayoutWelcomeType, ""));
}

// ---- The tool view ---------------------------------------------------------------------

void CourseViewController_iPhone::cancelHideToolView() {
    if (hideToolViewTask_) pf::RunLoop::main().cancel(*hideToolViewTask_);
    // An empty optional means no hide is pending, so this can be called at any time, also twice in
    // a row.
    hideToolViewTask_.reset();
}

void CourseViewController_iPhone::requestHideToolView() {
    // Drops the earlier timer, so a repeated request starts the 3 seconds afresh and at most one
    // hide is pending.
    cancelHideToolView();
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    hideToolViewTask_ = pf::runOnMainAfter(kPhoneLayoutHideToolDelay, [weak] {
        if (auto self = weak.lock()) {
            // Cleared before the hide begins, since the id belongs to a task that is already
            // running.
            self->hideToolViewTask_.reset();
            self->hideToolView();
        }
    });
}

void CourseViewController_iPhone::setToolView() {
    cancelHideToolView();
    // A toggle: visible tools go at once and no timer is left, while hidden ones come back and get
    // a new 3-second timer. The parent's column stays hidden in both cases.
    isTopViewHide_ = !isTopViewHide_;
    if (buttonClose_) buttonClose_->setHidden(isTopViewHide_);
    if (sideToolViewController_) sideToolViewController_->view()->setHidden(isTopViewHide_ || viewerIs(kRoleParent));
    if (!isTopViewHide_) requestHideToolView();
}

void CourseViewController_iPhone::resetToolView() {
    // Unlike setToolView() this does not depend on the current state: the tools are visible
    // afterwards and the timer starts again.
    isTopViewHide_ = false;
    if (buttonClose_) buttonClose_->setHidden(false);
    if (sideToolViewController_) sideToolViewController_->view()->setHidden(viewerIs(kRoleParent));
    requestHideToolView();
}

void CourseViewController_iPhone::hideToolView() {
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    std::weak_ptr<ui::Button> announce = announceBtn_;
    // The blocks below hold the column's view itself, so the fade can finish and restore its alpha
    // even if the screen has gone by then.
    std::shared_ptr<ui::View> side = sideToolViewController_ ? sideToolViewController_->view() : nullptr;
    ui::View::animateWithDurationAnimationsCompletion(
        kPhoneLayoutHideToolFade,
        [announce, side] {
            if (auto a = announce.lock()) a->setAlpha(0);
            if (side) side->setAlpha(0);
        },
        [weak, announce, side](bool) {
            // The announcement button only dims: its hidden state belongs to the layout.
            if (auto a = announce.lock()) a->setAlpha(1);
            if (side) {
                // Hidden first, then opaque again. In the reverse order it could flash up, and
                // without the alpha reset a later setHidden(false) would show a fully transparent
                // column.
                side->setHidden(true);
                side->setAlpha(1);
            }
            if (auto self = weak.lock()) {
                // The close button does not take part in the fade and goes when it ends. The state
                // flag changes here too, so during the fade the tools still count as shown.
                if (self->buttonClose_) self->buttonClose_->setHidden(true);
                self->isTopViewHide_ = true;
            }
        });
}

ui::Float CourseViewController_iPhone::boardFootCovered() const {
    auto strip = announcementView_iPhone_;
    // A strip that is missing or not shown covers nothing of the board, so the result is 0.
    return strip && strip->isShow() ? boardFootCoveredBy(strip) : 0;
}

void CourseViewController_iPhone::touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    // The event knows every finger, including those still down, whereas touches holds just the
    // ones that ended. Lifting one of two fingers therefore counts as 2 and does not toggle the
    // tools.
    const std::size_t count = event ? event->allTouches().size() : touches.size();
    if (count != 1) return;
    // A tap on a tool row reaches here too once the row handled it: it keeps the tools.
    const ui::View* column = sideToolViewController_ ? sideToolViewController_->view().get() : nullptr;
    for (const auto& touch : touches) {
        // A touch without a view cannot belong to the column and counts as a tap on the screen.
        auto on = touch ? touch->view() : nullptr;
        if (column && on && on->isDescendantOfView(column)) return;
    }
    // A finger on the hidden ✕'s spot means the ✕: the bars come back and it acts at once,
    // or the bars' own hiding a moment later would make the second tap only show them again.
    const bool onHiddenClose = isTopViewHide_ && buttonClose_ && buttonClose_->isHidden() && !isClosed() &&
                               std::any_of(touches.begin(), touches.end(), [&](const auto& touch) {
                                   return touch && buttonClose_->bounds().containsPoint(
                                                       touch->locationInView(buttonClose_.get()));
                               });
    // The test for the hidden button is made before this call because the toggle changes both
    // values it reads. When the close action follows, the bars are already visible behind a
    // confirmation it may show.
    setToolView();
    if (onHiddenClose) actionClose(buttonClose_);
}

// ---- Leaving and the guide -----------------------------------------------------------

void CourseViewController_iPhone::actionClose(const std::shared_ptr<ui::Button>&) {
    // There are three ways out: a closed screen still on the stack is just taken off it, a lesson
    // that is not running closes at once, and a running one asks first.
    if (isClosed()) {
        // Still shown though closed: the tap is the way out all the same.
        if (auto nav = navigationController()) leaveNavigationStack(*nav);
        return;
    }
    // A missing class-state button counts as no running lesson, so the way out is not blocked by a
    // question.
    if (!powerButton_ || powerButton_->status() != kPhoneLayoutClassRunning) {
        close();
        return;
    }
    const std::string text = viewerIs(kRoleTeacher) ? "退出后将清空所有手写笔迹数据，确定退出教室？"
                                                           : "确定退出教室？";
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    // The cancel item has no action. The confirming one holds the screen weakly, because the
    // screen keeps the dialog in fullAlertView_ and a strong pointer would close a cycle.
    fullAlertView_ = KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
        text, KVRFullAlertViewItem::initWithTextAndAction("取消", nullptr),
        {KVRFullAlertViewItem::initWithTextAndColorAndAction("确定", ThemeColorHelper::currentThemeColor(), [weak] {
            if (auto self = weak.lock()) self->close();
        })});
    fullAlertView_->show();
}

CourseViewController_iPhone::LeaderTops CourseViewController_iPhone::leaderTopsForScreen(ui::Size bounds,
                                                                                          double scale,
                                                                                          double nativeScale,
                                                                                          bool pad) {
    // The longer side makes the choice independent of orientation; nativeScale against scale tells
    // apart screens that report the same size. 736, or 667 with nativeScale below scale, gives 246
    // and 232. 667 with equal scales, or 568 with nativeScale above scale, gives 227 and 212.
    // Everything else, such as 568 with equal scales or a pad, gets 200 and 185.
    const double longer = std::max(bounds.width, bounds.height);
    if (!pad && (longer == 736 || (longer == 667 && nativeScale < scale))) return {246, 232};
    if (!pad && ((longer == 667 && nativeScale == scale) || (longer == 568 && nativeScale > scale)))
        return {227, 212};
    return {200, 185};
}

void CourseViewController_iPhone::showLeader() {
    // leaderView_ is kept after the guide has closed, so a second call on the same screen does
    // nothing.
    if (leaderView_ || !viewerIs(kRoleStudent)) return;
    auto& screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen.bounds();
    const LeaderTops tops = leaderTopsForScreen(bounds.size, screen.scale(), screen.nativeScale(),
                                                screen.idiom() == ui::UserInterfaceIdiom::Pad);
    // Both pictures are placed from the right edge, where the tool column is. On a width of 667
    // the text starts at 667 - 55 - 308 = 304, and the icon covers 624 to 663.
    const double width = bounds.size.width;
    LeaderStep step{{"leader/leader_desc_phone", width - 55 - 308, tops.desc, 308, 24},
                    {"leader/leader_icon_camera", width - 43, tops.icon, 39, 39}};
    leaderView_ = LeaderView::initWithKeyAndDataSource("kStudentCourseLeader50", {step});
    // For a student who has seen the guide the tools' timer starts now. Otherwise it waits for the
    // close block, so that the tools do not vanish while the guide points at them. Should both
    // happen, the second request merely restarts the timer.
    if (leaderView_->hasVisitedLeader()) requestHideToolView();
    std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
    leaderView_->showAndCloseBlock([](bool) {},
                                   [weak] {
                                       if (auto self = weak.lock()) self->requestHideToolView();
                                   });
}

void CourseViewController_iPhone::showTips(const std::string& text) {
    BaseHelper::showProgressHudInViewText(view(), text);
}

void CourseViewController_iPhone::fillExtraFields(nlohmann::json& fields) const { fields["inviteCode"] = inviteCode_; }

void CourseViewController_iPhone::closeTwinSteps() {
    // Comes first, so that no pending hide animates views of a screen that is being closed.
    cancelHideToolView();
    if (powerButton_) powerButton_->clear();
    if (leaderView_) leaderView_->close();
    if (fullAlertView_ && fullAlertView_->isVisible()) fullAlertView_->dismiss();
    // Both chat sets are taken off because either may be installed, depending on the last
    // setFullScreenShowChat() call.
    view()->removeConstraints(courseWareConstraintsFullScreenShowChat_);
    view()->removeConstraints(courseWareConstraintsFullScreenHideChat_);
}

}  // namespace kvr
