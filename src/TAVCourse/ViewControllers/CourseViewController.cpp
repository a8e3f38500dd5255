/*
 * Builds and lays out the tablet classroom. The three factories funnel into one, which stores the
 * lesson before the caller receives the screen. initUI then creates the shared views ahead of the
 * tablet's own parts, and every layout pass places the shared views again with room kept at the
 * right and top.
 */
#include "TAVCourse/ViewControllers/CourseViewController.h"

#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Views/CourseViewControllerTipsLine.h"

namespace kvr {

namespace {
// Width kept on the right for the side bar, and the top strip over the board.
constexpr ui::Float kCourseViewControllerSideWidth = 90;
constexpr ui::Float kCourseViewControllerTop = 20;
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

// Called here rather than left to the base destructor: at this point the tablet's members still
// exist and virtual calls still reach its overrides.
CourseViewController::~CourseViewController() { teardown(); }

void CourseViewController::initUI() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildSharedViews();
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

void CourseViewController::initContainer() {}
void CourseViewController::initToolView() {}
void CourseViewController::initMainView() {}
void CourseViewController::initCourseWare() {}
void CourseViewController::initCommonAlertView() {}

std::shared_ptr<CourseCommonAlertView> CourseViewController::commonAlertView() { return commonAlertView_; }

void CourseViewController::viewDidLayoutSubviews() {
    CourseViewControllerCore::viewDidLayoutSubviews();
    // Runs after the base's own layout pass; the shared views give up 90 on the right and 20 at
    // the top.
    layoutSharedViews(kCourseViewControllerSideWidth, kCourseViewControllerTop);
}

void CourseViewController::showTips(const std::string& text) {
    // The tips line is created at the end of initUI, so a tip that comes earlier is dropped.
    if (tipsLine_) tipsLine_->showTips(text);
}

}  // namespace kvr
